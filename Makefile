# make run  : install missing packages, build, prepare build/runtime and
#             start the console there on the demo data.
# make test : the same set-up, the layer check (scripts/check-layers), then every test (unit, black-box, display
#             under xvfb-run), the unit tests again under ASan+UBSan, the
#             editor's and the graphics queue's thread tests under ThreadSanitizer, and a
#             short run of every fuzz target (clang, libFuzzer); it ends with one
#             summary line per stage.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
BUILD_TSAN ?= build-tsan
FUZZ_SECONDS ?= 5
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test test-asan test-tsan test-fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/runtime && ../quandrel

# Every stage runs, even after one failed; the run ends with one line per
# stage (scripts/test-stage) and fails when one of them did.
SUMMARY = $(BUILD)/test-summary.txt

test: build
	scripts/check-layers
	@rm -f $(SUMMARY)
	-@scripts/test-stage $(SUMMARY) unit sh -c 'cd $(BUILD) && ctest --output-on-failure -j $(JOBS)'
	-@scripts/test-stage $(SUMMARY) ASan $(MAKE) --no-print-directory test-asan
	-@scripts/test-stage $(SUMMARY) TSan $(MAKE) --no-print-directory test-tsan
	-@scripts/test-stage $(SUMMARY) fuzz $(MAKE) --no-print-directory test-fuzz
	@echo "== make test: one line per stage =="
	@cat $(SUMMARY)
	@! grep -q FAILED $(SUMMARY)

test-asan: deps
	cmake -S . -B $(BUILD_ASAN) -G Ninja -DQDL_SANITIZE=ON -DQDL_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -LE display

# The map editor's redraw and input on two threads, and the graphics queue
# fed by four threads while one loads, the 3D view drawn while the tick
# deletes what it draws, and the engine's pure server with its run loops
# and the engine in its window, under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) -G Ninja -DQDL_TSAN=ON -DQDL_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD_TSAN) -j $(JOBS) --target test_editor test_render test_runtime test_core test_gdat test_platform test_blackbox quandrel runtime_folder
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ./tests/test_core --gtest_filter='OrderedWork.*:LogCapture.*:LogFile.*'
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ./tests/test_platform --gtest_filter='NativePath*'
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ./tests/test_gdat --gtest_filter='GDATExtract.*'
	# The real binary's threaded extractions: a race makes it exit 66.
	cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1 exitcode=66" ./tests/test_blackbox --gtest_filter='ArchiveExtract.*'
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 SDL_AUDIODRIVER=dummy ./tests/test_editor --gtest_filter='EditorThreads.*'
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ./tests/test_render --gtest_filter='GraphicsQueueThreads.*:ViewThreads.*'
	cd $(BUILD_TSAN) && TSAN_OPTIONS=halt_on_error=1 ./tests/test_runtime --gtest_filter='NetworkLoopback.*:InputThreads.*:SocketTestClient.*:AddressAnnouncer.*:SplashStage.*:MainLoopThread.*'
	# The engine as a pure server for a few seconds on the demo dungeon: it
	# must still be running when timeout stops it (124), with no report (66).
	cd $(BUILD_TSAN)/runtime && rc=0; TSAN_OPTIONS="halt_on_error=1 exitcode=66" SDL_AUDIODRIVER=dummy \
	  xvfb-run -a timeout 6 ../quandrel -m vrkg -ps -noaudio > tsan_pure_server.out 2>&1 || rc=$$?; \
	  if [ $$rc -ne 124 ]; then cat tsan_pure_server.out; echo "pure server under TSan: exit $$rc"; exit 1; fi
	# The engine in its window for five seconds: the launch thread installs
	# the screens while the window's thread draws and loads. llvmpipe
	# rasterises on the drawing thread (LP_NUM_THREADS=0): its own worker
	# threads are not instrumented and would be reported against it.
	cd $(BUILD_TSAN)/runtime && rc=0; TSAN_OPTIONS="halt_on_error=1 exitcode=66" SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 LP_NUM_THREADS=0 \
	  xvfb-run -a -s "-screen 0 1280x1024x24" timeout 5 ../quandrel -m vrkg -noaudio > tsan_window.out 2>&1 || rc=$$?; \
	  if [ $$rc -ne 124 ]; then cat tsan_window.out; echo "engine window under TSan: exit $$rc"; exit 1; fi

test-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -G Ninja -DQDL_FUZZ=ON -DQDL_BENCH=OFF -DQDL_FUZZ_SECONDS=$(FUZZ_SECONDS) $(CMAKE_FLAGS)
	cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_targets
	cd $(BUILD_FUZZ) && ctest --output-on-failure -j $(JOBS) -L fuzz

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_TSAN) $(BUILD_FUZZ)
