#pragma once
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/FakePlatformBridge.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/localization/FontManager.h"
#include "game/localization/LocalizationManager.h"
#include "game/localization/RTLTextManager.h"
#include "game/progression/SaveManager.h"
#include "tests/support/LogCapture.h"

// A fresh data folder and asset folder per test, a fake device, and helpers to write the text
// resources and the save file before the scene loads.
class LocalizationFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        root = std::filesystem::path(EGGFIELD_TEST_BINARY_DIR) / "test-data" / "localization" /
               (std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "assets" / "text");
        // The shipped folder, as the process found it before any test changed it.
        static const std::string shipped = engine::Resources::AssetDir();
        savedAssetDir = shipped;
        engine::Resources::SetAssetDir((root / "assets").string());
        engine::DataFolder::SetPath((root / "data").string());
        engine::PlayerPrefs::Reload();
        game::SaveManager::ResetFilePathForTests();
        engine::PlatformBridge::SetCurrent(&device);
        game::LocalizationManager::OnLocalizationLoaded.Clear();
    }
    void TearDown() override {
        engine_.reset();
        game::LocalizationManager::OnLocalizationLoaded.Clear();
        engine::PlatformBridge::SetCurrent(nullptr);
        engine::Resources::SetAssetDir(savedAssetDir);
    }

    // The shipped assets instead of the test's own.
    void UseShippedAssets() { engine::Resources::SetAssetDir(savedAssetDir); }

    void WriteAsset(const std::string& fileName, const std::string& content) {
        std::ofstream(root / "assets" / "text" / fileName, std::ios::binary) << content;
    }
    void WriteSavedLanguage(const std::string& language) {
        game::SaveData data;
        data.settings.language = language;
        const nlohmann::ordered_json j = data;
        std::filesystem::create_directories(root / "data");
        std::ofstream(root / "data" / "savedata.json") << j.dump(2);
    }
    std::string SavedLanguage() const {
        std::ifstream in(root / "data" / "savedata.json");
        if (!in) return "<no file>";
        return nlohmann::ordered_json::parse(in).get<game::SaveData>().settings.language;
    }

    // Loads a scene with the save manager (when asked), the localisation managers and whatever
    // the test adds, then runs the first frame (start callbacks).
    void Load(bool withSave, const std::function<void(engine::Scene&)>& more = {}) {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        if (withSystems) withSystems(*engine_);
        engine_->LoadScene([&](engine::Scene& s) {
            if (withSave) s.CreateGameObject("SaveManager")->AddComponent<game::SaveManager>();
            localization = s.CreateGameObject("LocalizationManager")->AddComponent<game::LocalizationManager>();
            fonts = s.CreateGameObject("FontManager")->AddComponent<game::FontManager>();
            rtl = s.CreateGameObject("RTLTextManager")->AddComponent<game::RTLTextManager>();
            if (more) more(s);
        });
        engine_->Step(1.0 / 60);
    }
    engine::Engine& engine() { return *engine_; }
    void Frame() { engine_->Step(1.0 / 60); }

    std::filesystem::path root;
    std::string savedAssetDir;
    engine::FakePlatformBridge device;
    testsupport::LogCapture log;
    std::unique_ptr<engine::Engine> engine_;
    // Engine systems a test needs (none by default).
    std::function<void(engine::Engine&)> withSystems;
    game::LocalizationManager* localization = nullptr;
    game::FontManager* fonts = nullptr;
    game::RTLTextManager* rtl = nullptr;
};
