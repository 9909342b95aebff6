// VRKSpellLight: the light of a light spell, whose intensity follows an
// attack, hold and release envelope in 20 ms steps of its party.
#include "engine/world/vrk_objects.h"

bool VRKSpellLight::GetColor(VRKVector3* out) const {
    if (out != nullptr) *out = {f3Color.x * fIntensity, f3Color.y * fIntensity, f3Color.z * fIntensity};
    return true;
}

namespace {
// The progress 0..1 of a phase of the given seconds after t ms, kept in
// progress; t moves on by one 20 ms step.
float StepPhase(float& t, float seconds, float& progress) {
    progress = t / (seconds * 1000.0f);
    t += 20.0f;
    return progress;
}
}  // namespace

bool VRKSpellLight::StepEnvelope() {
    if (bMarkedForDestruction) return false;
    const float P = fPeakIntensity;
    float& t = fPhaseElapsed;
    if (iEnvelopePhase == 1) {
        const float p = StepPhase(t, fAttackTime, fAttackProgress);
        fIntensity = p * P;
        if (p > 1.0f) iEnvelopePhase = 2, t = 0.0f;
    } else if (iEnvelopePhase == 2) {
        const float p = StepPhase(t, fHoldTime, fHoldProgress);
        fIntensity = P;
        if (p > 1.0f) iEnvelopePhase = 3, t = 0.0f;
    } else if (iEnvelopePhase == 3) {
        const float p = StepPhase(t, fReleaseTime, fReleaseProgress);
        fIntensity = (1.0f - p) * P;
        if (p > 1.0f) {
            fIntensity = 0.0f;
            MarkForDestruction();
        }
    }
    return true;
}
