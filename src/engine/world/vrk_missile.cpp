// VRKMissile: a flying spell or a thrown item. Each tick it runs the item's
// flight, opens "SZO" doors, and either turns back into the item it carries
// (once that has come to rest) or explodes into light and, for a pure
// spell, an explosion.
#include <cstring>

#include "core/log.h"
#include "core/zmem.h"
#include "engine/world/resource_registry.h"
#include "engine/world/vrk_audio_seam.h"
#include "engine/world/vrk_engine.h"
#include "engine/world/vrk_object_list.h"
#include "engine/world/vrk_objects.h"
#include "engine/world/vrk_usable.h"

namespace {
// Light recipe of an explosion kind: base diffuse colour, power, decay.
struct ExplosionLight {
    VRKVector3 diffuse;
    float power, decay;
};

// The scale s reaches kinds 4 and 8; the others have fixed colours. With fPower 100, Explode
// passes 100 / 10 * 1.5 = 15, so kind 4 gets a green of 0.3 * 15 = 4.5.
ExplosionLight ExplosionLightOf(int kind, float s) {
    switch (kind) {
        case 0:
            return {{3.0f, 2.5f, 2.0f}, 1.5f, 0.1f};
        case 1:
            return {{2.0f, 1.5f, 0.7f}, 20.0f, 0.1f};
        case 4:
            return {{0.01f * s, 0.3f * s, 0.02f * s}, 1.2f, 0.01f};
        case 8:
            return {{0.01f * s, 0.1f * s, 0.4f * s}, 1.6f, 0.04f};
        default:
            return {{1, 1, 1}, 1.0f, 0.1f};
    }
}
}  // namespace

VRKMissile::VRKMissile() {
    iObjectType = kVRKTypeMissile;
    iClassType = kVRKClassSpellMissile;
    bLockFreeMove = 0;
    bActiveUpdate = 1;
    bOriginatedOnTile = 1;
    bJustHitSomething = 0;
}

// The carried item is not touched here: the engine lets it go before it
// deletes the missile (VRK_ReleaseHeld), and clears it when it deletes the item.
VRKMissile::~VRKMissile() {
    // The name is the missile's own copy, made in SetSpellName.
    if (szSpellName != nullptr) ZReleaseMem(szSpellName);
}

bool VRKMissile::SetSpellName(const char* name) {
    if (!Usable(name)) return false;
    // Copied before the old name is released: a failed copy keeps the old name, and passing in the
    // missile's own szSpellName works.
    char* copy = ZStrDup(name);
    if (copy == nullptr) return false;
    if (szSpellName != nullptr) ZReleaseMem(szSpellName);
    szSpellName = copy;
    return true;
}

bool VRKMissile::SetCarriedItem(VRKItem* item) {
    // The item may refuse the container; xCarriedItem is written after it has accepted, so a
    // refusal leaves the missile as it was.
    if (!Usable(item) || item == this || !item->EnterContainer(this)) return false;
    xCarriedItem = item;
    return true;
}

VRKItem* VRKMissile::ReleaseCarriedItem() {
    VRKItem* item = xCarriedItem;
    // Cleared even when the pointer turns out unusable. The caller gets an item that has left its
    // container and has to place it in the world itself.
    xCarriedItem = nullptr;
    if (!Usable(item)) return nullptr;
    item->LeaveContainer(this);
    return item;
}

// Needs a usable xCarriedItem, which UpdateCycle tests before the call.
bool VRKMissile::TurnBackIntoItem() {
    MarkForDestruction();
    const int map = iMap;
    const float x = f3Position.x, y = f3Position.y;
    const int c = GetTileX(), r = GetTileY();
    // The side comes from where the missile lies against its tile's coordinates: at (3.8, 7.2) on
    // tile (4, 7) x is below and y is not, giving side 3. With neither below, it stays 2.
    int side = 2;
    if (x < float(c) && y < float(r))
        side = 0;
    else if (y < float(r))
        side = 1;
    else if (x < float(c))
        side = 3;
    VRKItem* item = xCarriedItem;
    item->iMap = map;
    item->SetPosition({float(c), float(r), 0.05f});
    ReleaseCarriedItem();
    if (Usable(xEngine)) xEngine->AddObject(item, map, c, r);
    item->iDMSidePosition = side;
    item->bActiveUpdate = 0;
    return true;
}

bool VRKMissile::Explode() {
    bJustHitSomething = 0;
    const float scale = fPower / 10.0f * 1.5f;
    // From here on a null item means a pure spell. A carried item goes back to the world on its
    // own map and tile, and the knock sound is taken from its definition.
    VRKItem* item = ReleaseCarriedItem();
    if (item != nullptr) xEngine->AddObject(item, item->iMap, item->GetTileX(), item->GetTileY());

    const int tx = GetTileX(), ty = GetTileY();
    if (item != nullptr)
        if (const VRKItemDef* def = GetObjectItemDef(item))
            AudioSystem_PlaySoundAt(def->xSounds[kItemSoundKnock].iSoundId, iMap, tx, ty, 100, 0);
    if (const VRKSpellDef* spell = VRK_DefinitionsOf(this).FindSpellDef(szSpellName);
        spell != nullptr && spell->xExplosionSound.iSoundId > 0)
        AudioSystem_PlaySoundAt(spell->xExplosionSound.iSoundId, iMap, tx, ty, 100, 0);

    // The effects appear one movement step ahead of the missile: x 3.0 with direction 1 and speed
    // 0.2 gives 3.2.
    const VRKVector3 p = {f3Position.x + f3Direction.x * f3Speed.x, f3Position.y + f3Direction.y * f3Speed.y,
                          f3Position.z + f3Direction.z * f3Speed.z};
    if (item == nullptr) {
        auto* flash = new VRKExplosion();
        flash->iMap = iMap;
        flash->SetPosition(p);
        xEngine->AddObject(flash, iMap, flash->GetTileX(), flash->GetTileY());
    }
    auto* light = new VRKLight();
    light->SetName("Explosion");
    light->iMap = iMap;
    light->SetPosition(p);
    const ExplosionLight recipe = ExplosionLightOf(iExplosionKind, scale);
    light->f3BaseDiffuseColor = recipe.diffuse;
    light->fPower = light->fBasePower = recipe.power;
    light->fDecay = recipe.decay;
    light->f3BaseAmbientColor = light->f3AmbientColor = {-0.25f, -0.25f, -0.25f};
    xEngine->AddObject(light, iMap, light->GetTileX(), light->GetTileY());
    MarkForDestruction();
    return true;
}

bool VRKMissile::UpdateCycle(bool full) {
    // The flight runs first, so the door and wall tests below see the tile the missile has just
    // reached.
    const bool result = VRKItem::UpdateCycle(full);
    if (!Usable(xEngine)) return false;
    const int tx = GetTileX(), ty = GetTileY();
    if (const VRKObjectList* list = xEngine->GetTileList(iMap, tx, ty)) {
        const bool zo = szSpellName != nullptr && std::strcmp(szSpellName, "SZO") == 0;
        for (int i = 0; zo && i < list->GetSlotCount(); ++i) {
            const VRKObject* o = list->GetObjectAt(i);
            if (Usable(o) && o->IsDoor() && static_cast<const VRKDoor*>(o)->bButton == 1) {
                // Each matching door in the list posts its own toggle, with no delay. The hit flag
                // then makes the missile explode in this same tick.
                xEngine->CreateMessageEvent(this, kVRKActionToggle, tx, ty, iMap, 0, 0);
                bJustHitSomething = 1;
            }
        }
    }
    if (xEngine->IsSolid(tx, ty, iMap)) bJustHitSomething = 1;
    if (bLockFreeMove == 1 && Usable(xCarriedItem)) TurnBackIntoItem();
    // The mark set by TurnBackIntoItem keeps a missile that came to rest from exploding as well.
    if (!bMarkedForDestruction && bJustHitSomething) Explode();
    return result;
}
