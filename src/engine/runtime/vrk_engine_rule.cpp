/*
 * Stores a rule's operations and runs them: both add methods go through one checked push,
 * evaluation walks the second list before the first, and the destructor deletes what the two lists
 * hold.
 */
#include "engine/runtime/vrk_engine_rule.h"

#include "core/zmem.h"

namespace {

// False leaves the operation with the caller, who still has to delete it.
bool Push(PointerList* list, VRKRuleOperation* operation) {
    if (!ZIsValidPointer(list) || !ZIsValidPointer(operation)) return false;
    return list->Add(operation);
}

void RunAll(const PointerList& list) {
    for (int32_t i = 0; i < list.Count(); ++i) {
        auto* op = static_cast<VRKRuleOperation*>(list.Get(i));
        if (ZIsValidPointer(op)) (void)op->Run();
    }
}

// The list hands back untyped pointers; the cast to VRKRuleOperation lets delete reach the virtual
// destructor of the derived class.
void DeleteAll(const PointerList& list) {
    for (int32_t i = 0; i < list.Count(); ++i) delete static_cast<VRKRuleOperation*>(list.Get(i));
}

}  // namespace

VRKEngineRule::~VRKEngineRule() {
    DeleteAll(xSecondList);
    DeleteAll(xFirstList);
}

bool VRKEngineRule::AddToFirstList(VRKRuleOperation* operation) { return Push(&xFirstList, operation); }

bool VRKEngineRule::AddToSecondList(VRKRuleOperation* operation) { return Push(&xSecondList, operation); }

bool VRKEngineRule::Evaluate() {
    RunAll(xSecondList);
    RunAll(xFirstList);
    return true;
}

VRKEngineRule* VRKEngineRule_Create() { return new VRKEngineRule(); }

VRKEngineRule* VRKEngineRule_CreateSample() {
    VRKEngineRule* rule = VRKEngineRule_Create();
    rule->AddToSecondList(new VRKRuleCondition());
    rule->AddToSecondList(new VRKRuleCondition());
    rule->AddToFirstList(new VRKRuleAction());
    return rule;
}
