// Work on many jobs spread over worker threads, with the log output of each
// job written by the calling thread in job order, as soon as that job and
// every earlier one have finished: the log reads as if the jobs had run one
// after another on the calling thread.
//
// Each job has a lane. The jobs of one lane run one after another, in job
// order, never two at once; jobs of different lanes run side by side. Jobs
// that share something that is not safe to share between threads (state of
// their own kind, or a folder whose listing they change) go in one lane.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Runs work(j) for every job j of lanes (lanes[j] is job j's lane) on up to
// `workers` threads; returns when every job has run and every log has been
// written. work's result for job j is results[j]. With one worker or one
// job, the jobs run on the calling thread, logging directly.
std::vector<bool> RunLoggedInOrder(const std::vector<uint32_t>& lanes, unsigned workers,
                                   const std::function<bool(uint32_t)>& work);

// The worker count for file work: the one set, else one for this machine.
unsigned OrderedWorkThreads();
// Sets the worker count (0: the machine's again); 1 runs every job on the
// calling thread.
void OrderedWorkSetThreads(unsigned n);
