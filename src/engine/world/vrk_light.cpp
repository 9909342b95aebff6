// VRKLight: a coloured point light that fades by its decay, goes dark and
// ends, and may ride on the object it is linked below (a flying spell).
#include <cmath>
#include <cstdint>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

VRKLight::VRKLight() : szLightName(ZStrDup("Undefined")) {
    iObjectType = kVRKTypeLight;
    iClassType = kVRKClassLight;
}

VRKLight::~VRKLight() {
    if (szLightName != nullptr) ZReleaseMem(szLightName);
}

bool VRKLight::SetName(const char* text) {
    if (szLightName != nullptr) ZReleaseMem(szLightName);
    szLightName = ZStrDup(text);
    return true;
}

VRKVector3 VRKLight::UpdateColors() {
    f3DiffuseColor = {f3BaseDiffuseColor.x * fPower, f3BaseDiffuseColor.y * fPower, f3BaseDiffuseColor.z * fPower};
    return f3DiffuseColor;
}

bool VRKLight::TraceColors() const {
    auto vec = [](const char* fmt, const VRKVector3& v) {
        LogColor(0, 15, 0, fmt, double(v.x), double(v.y), double(v.z));
    };
    LogColor(0, 15, 0, "Light %08x\n", static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    LogColor(0, 15, 0, " Power = %f / %f / decay = %f\n", double(fPower), double(fBasePower), double(fDecay));
    vec(" f3BaseDiffuseColor = %6.3f %6.3f %6.3f\n", f3BaseDiffuseColor);
    vec(" f3DiffuseColor = %6.3f %6.3f %6.3f\n", f3DiffuseColor);
    vec(" f3BaseAmbientColor = %6.3f %6.3f %6.3f\n", f3BaseAmbientColor);
    vec(" f3AmbientColor = %6.3f %6.3f %6.3f\n", f3AmbientColor);
    return true;
}

bool VRKLight::UpdateCycle(bool) {
    if (!(fPower > 0.0f) && bDieWhenDark) {
        MarkForDestruction();
        f3AmbientColor = f3DiffuseColor = {0, 0, 0};
        return true;
    }
    if (fDecay != 0.0f && fPower != 0.0f) {
        const float factor = Usable(xEngine) ? xEngine->fTimeFactor : 1.0f;
        fPower -= fDecay * factor;
        UpdateColors();
        f3DiffuseColor = {std::fmax(f3DiffuseColor.x, 0.0f), std::fmax(f3DiffuseColor.y, 0.0f),
                          std::fmax(f3DiffuseColor.z, 0.0f)};
        // A light made with no base power keeps its ambient colour as it is
        // rather than dividing by zero.
        if (fBasePower != 0.0f) {
            const float k = fPower / fBasePower;
            f3AmbientColor = {k * f3BaseAmbientColor.x, k * f3BaseAmbientColor.y, k * f3BaseAmbientColor.z};
        }
    }
    if (Usable(xLinkedObjectUpper)) {
        VRKObject* rider = xLinkedObjectUpper;
        // Map first, so the move re-registers the light on the rider's map.
        iMap = rider->iMap;
        SetPosition(rider->f3Position);
        if (rider->bMarkedForDestruction) {
            MarkForDestruction();
            if (rider->xLinkedObjectLower == this) rider->xLinkedObjectLower = nullptr;
            xLinkedObjectUpper = nullptr;
        }
    }
    return true;
}
