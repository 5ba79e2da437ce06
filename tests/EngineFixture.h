#pragma once
// A small engine per test: an in-memory store, a temporary content folder
// that tests fill with scene and template files, fixed frame time.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Time.h"

class EngineFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        rifle::Log::SetEcho(false);
        dir_ = std::make_unique<TempDir>();
        content_ = dir_->Path();
        std::filesystem::create_directories(content_ / "scenes" / "templates");
        std::filesystem::create_directories(content_ / "assets");
        WriteFile("scenes/project.json", R"({"scenes": ["First", "Second"], "tags": ["Enemy", "Player"]})");
        WriteFile("scenes/First.scene.json", R"({"objects": []})");
        WriteFile("scenes/Second.scene.json", R"({"objects": []})");
        StartEngine();
    }

    void TearDown() override {
        engine_.reset();
        dir_.reset();
    }

    void StartEngine() {
        engine_.reset();
        rifle::EngineOptions o;
        o.contentDir = content_.string();
        o.useDataDir = false;
        engine_ = std::make_unique<rifle::Engine>(o);
    }

    void WriteFile(const std::string& rel, const std::string& text) {
        std::ofstream(content_ / rel) << text;
    }

    // Loads scene JSON text as the active scene; fails the test on an error.
    void LoadScene(const std::string& json, const std::string& name = "Test") {
        WriteFile("scenes/" + name + ".scene.json", json);
        std::string error;
        ASSERT_TRUE(engine_->LoadSceneFileNow((content_ / "scenes" / (name + ".scene.json")).string(), -1, &error)) << error;
    }

    // The load error for scene JSON text (empty when it loaded).
    std::string LoadError(const std::string& json) {
        WriteFile("scenes/Bad.scene.json", json);
        std::string error;
        engine_->LoadSceneFileNow((content_ / "scenes" / "Bad.scene.json").string(), -1, &error);
        return error;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(kDt);
    }

    rifle::Engine& engine() { return *engine_; }

    std::unique_ptr<TempDir> dir_;
    std::filesystem::path content_;
    std::unique_ptr<rifle::Engine> engine_;
};
