#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace engine {
class Camera;
class FontAsset;
class Material;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace engine

namespace game {

// Picks the day's fact from the facts table, renders a header and the English fact off-screen
// into a picture, puts it on a material and saves it as "GeneratedTexture.png".
class TextToTextureGenerator : public engine::Component {
public:
    static constexpr const char* FactsResourceName = "Normalized_Translated_Facts";
    static constexpr const char* DefaultHeader = "EGG FACTS DAILY";
    static constexpr const char* PictureFileName = "GeneratedTexture.png";
    static constexpr const char* PictureFolderName = "Textures";

    std::string csvFilename = "facts";  // not read: the resource name is fixed
    std::string selectedFact;
    std::string headerText = "Header";
    std::string paragraphText = "This is a paragraph.\nGenerated dynamically.";
    std::shared_ptr<engine::FontAsset> font;
    std::shared_ptr<engine::Texture> textureImage;
    bool useImage = false;
    int headerFontSize = 40;
    int paragraphFontSize = 18;
    float headerLineHeight = 40.0f;
    float paragraphLineHeight = 18.0f;
    float headerHeight = 100.0f;
    engine::Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color backgroundColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Vector4 headerPadding{10.0f, 10.0f, 10.0f, 10.0f};      // left, top, right, bottom
    engine::Vector4 paragraphPadding{10.0f, 10.0f, 10.0f, 140.0f};  // left, top, right, bottom
    int textureWidth = 512;
    int textureHeight = 512;
    std::shared_ptr<engine::Material> targetMaterial;
    std::optional<std::vector<std::string>> currentFactRow;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    std::shared_ptr<engine::Texture2D> outputTexture;
    engine::Ref<engine::Camera> renderCamera;
    engine::Ref<engine::GameObject> canvasObj;

    void Start() override;

    std::optional<std::string> GetFactInLanguage(const std::string& langCode) const;
    std::string GetHeaderInLanguage(const std::string& langCode) const;
    void GenerateAndApplyTexture();
    void GenerateTextTexture();

    // The folder the picture is written to.
    static std::string PictureFolder();

private:
    std::optional<std::string> GetDailyFactInEnglish();
    void SavePicture();
};

}  // namespace game
