#pragma once
// Engine fixture for the shared-state tests: an in-memory store, a fresh
// temporary content folder, and the process-wide GlobalConstant fields put
// back as they were when the test ends (they outlive every engine).

#include <utility>
#include <vector>

#include "EngineFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/KeyValueStore.h"
#include "platform/engine/TypeInfo.h"

class StateFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const rifle::TypeDesc* d = rifle::TypeRegistry::Find("GlobalConstant");
        ASSERT_NE(d, nullptr);
        for (const auto& f : d->staticFields) saved_.emplace_back(&f, f.get());
        rifle::AudioListener::TakeRecord();
    }

    void TearDown() override {
        for (auto& [f, v] : saved_) f->set(v, rifle::GlobalValueContext::Get());
        EngineFixture::TearDown();
    }

    std::vector<std::pair<const rifle::StaticFieldInfo*, rifle::Json>> saved_;
};
