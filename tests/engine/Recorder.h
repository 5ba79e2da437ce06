/*
 * Lets tests see what the engine did to a component. Lifecycle callbacks, Update, Ping and Named
 * add a line to the shared journal through Note, while the fixed and late updates only raise their
 * counters. Describe exposes fields and operations by name, which is how scene text, event
 * bindings and delayed calls reach them.
 */
#pragma once
// Test components that write down every engine call they get.

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/TypeInfo.h"

// Shared journal: "<object>.<Callback>" in call order.
inline std::vector<std::string>& Journal() {
    // One vector serves the whole test program and outlives each engine, so a test that reads it
    // should clear it first.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public rifle::Component {
public:
    int value = 0;
    std::string label;
    int updates = 0, fixedUpdates = 0, lateUpdates = 0, pings = 0;
    rifle::Ref<rifle::GameObject> other;
    rifle::Ref<Recorder> peer;
    std::vector<int> numbers;
    std::string lastArg;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { ++updates; Note("Update"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { ++pings; Note("Ping"); }
    void Named(std::string s) { lastArg = s; Note("Named:" + s); }
    int Add(int a, int b) const { return a + b; }

    void Note(const std::string& what) { Journal().push_back(name() + "." + what); }

    // Names left out here, such as the counters and lastArg, can't be set from scene text.
    static void Describe(rifle::TypeInfo<Recorder>& t) {
        t.field("value", &Recorder::value)
            .field("label", &Recorder::label)
            .field("other", &Recorder::other)
            .field("peer", &Recorder::peer)
            .field("numbers", &Recorder::numbers)
            .operation("Ping", &Recorder::Ping)
            .operation("Named", &Recorder::Named)
            .operation("Add", &Recorder::Add);
    }
};
