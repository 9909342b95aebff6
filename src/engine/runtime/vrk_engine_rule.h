// Engine rule records: a rule holds two lists of single-operation objects
// and evaluates them, the second list first. Nothing in the engine builds
// or evaluates a rule yet; the sample rule shows the shape.
#pragma once

#include <cstdint>

#include "core/pointer_list.h"

// An object with one operation. The plain one does nothing and answers
// false.
class VRKRuleOperation {
public:
    virtual ~VRKRuleOperation() = default;
    virtual bool Run() { return false; }
};

// The two operation classes of the sample rule.
class VRKRuleCondition : public VRKRuleOperation {};
class VRKRuleAction : public VRKRuleOperation {};

// A rule owns the operations in its lists (each list holds at most
// PointerList::kCapacity).
class VRKEngineRule {
public:
    VRKEngineRule() = default;
    ~VRKEngineRule();
    VRKEngineRule(const VRKEngineRule&) = delete;
    VRKEngineRule& operator=(const VRKEngineRule&) = delete;

    // Push the operation (the rule takes it); false, nothing taken, for an
    // invalid operation or a full list.
    bool AddToFirstList(VRKRuleOperation* operation);
    bool AddToSecondList(VRKRuleOperation* operation);
    // Runs every valid member of the second list, then of the first, in
    // list order; their answers are not looked at. True.
    bool Evaluate();

    PointerList xFirstList;
    PointerList xSecondList;
    int32_t iReserved = 0;
};

// An empty rule.
VRKEngineRule* VRKEngineRule_Create();
// A rule whose second list holds two conditions and whose first list holds
// one action.
VRKEngineRule* VRKEngineRule_CreateSample();

// Classes with nothing but a destructor; none is constructed (the C of the
// series is the world's own, beside the buffs).
class VRKStubClassA {
public:
    virtual ~VRKStubClassA() = default;
};
class VRKStubClassB {
public:
    virtual ~VRKStubClassB() = default;
};
class VRKStubClassD {
public:
    virtual ~VRKStubClassD() = default;
};
class VRKStubClassE {
public:
    virtual ~VRKStubClassE() = default;
};
class VRKStubClassF {
public:
    virtual ~VRKStubClassF() = default;
};
class VRKStubClassG {
public:
    virtual ~VRKStubClassG() = default;
};
class VRKStubClassH {
public:
    virtual ~VRKStubClassH() = default;
};
