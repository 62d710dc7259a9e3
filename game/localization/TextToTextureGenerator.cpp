/*
 * At start, picks a fact by the UTC day, builds a camera and a world-space canvas, renders them
 * once into a render target and reads the pixels back into a texture, which is saved as a PNG and
 * then set on the material. The chosen table row is kept so that the same fact can be fetched in
 * other languages, with the first row of the table mapping codes to columns. Rendering uses the
 * text fields as they stand at that moment, so they have to be set before GenerateAndApplyTexture
 * is called.
 */
#include "game/localization/TextToTextureGenerator.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/platform/PlatformBridge.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/base/CustomLogger.h"
#include "game/localization/CsvText.h"

namespace game {

namespace {
constexpr const char* kCaller = "TextToTextureGenerator";

// The readers rely on a fixed layout: row 0 holds the language codes, row 1 the headers, and the
// facts begin at row 2.
struct FactsTable {
    std::vector<std::string> rows;
    std::vector<std::string> codes;  // row 0, split at plain commas
};

std::optional<FactsTable> LoadFacts() {
    const std::optional<std::string> text = engine::Resources::LoadText(TextToTextureGenerator::FactsResourceName);
    if (!text) return std::nullopt;
    FactsTable table;
    table.rows = SplitText(*text, "\r\n", false);
    if (!table.rows.empty()) table.codes = SplitText(table.rows[0], ",", true);
    return table;
}

std::optional<std::size_t> PositionOf(const std::vector<std::string>& codes, const std::string& code) {
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code) return i;
    return std::nullopt;
}

// tm_yday counts from 0, so 1 January gives 1 and 31 December gives 365, or 366 in a leap year.
int UtcDayOfYear() {
    const std::time_t now = static_cast<std::time_t>(engine::PlatformBridge::Current().UtcNowUnixSeconds());
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_yday + 1;
}

engine::TextMargins Margins(const engine::Vector4& padding) {
    return engine::TextMargins{padding.x, padding.y, padding.z, padding.w};
}

engine::Text* AddText(engine::RectTransform& rect, const std::shared_ptr<engine::FontAsset>& font,
                      const std::string& content, int size, float lineHeight, const engine::Color& color,
                      const engine::Vector4& padding) {
    auto* text = rect.gameObject()->AddComponent<engine::Text>();
    text->SetFont(font);
    text->SetText(content);
    text->SetFontSize(static_cast<float>(size));
    // The spacing is what the line height has beyond the font size: 40 at size 40 gives 0, and 24
    // at size 18 would give 6.
    text->SetLineSpacing(lineHeight - static_cast<float>(size));
    text->SetAlignment(engine::HorizontalAlignment::Justified, engine::VerticalAlignment::Middle);
    text->color = color;
    text->SetMargins(Margins(padding));
    text->raycastTarget = false;
    return text;
}

// Fills the parent below a band of the given height at its top.
void FillBelowBand(engine::RectTransform& rect, float band) {
    rect.SetAnchors(engine::Vector2(0.0f, 0.0f), engine::Vector2(1.0f, 1.0f));
    rect.SetPivot(engine::Vector2(0.5f));
    // The anchors span the parent, so the size delta is relative to it: a band of 100 in a parent
    // 512 high leaves 412, and moving the centre down by 50 puts the gap at the top.
    rect.SetSizeDelta(engine::Vector2(0.0f, -band));
    rect.SetAnchoredPosition(engine::Vector2(0.0f, -band * 0.5f));
}

// The bounds are fractions of the parent's width; zero size delta and offset make the edges
// coincide with the anchors.
void FillColumns(engine::RectTransform& rect, float from, float to) {
    rect.SetAnchors(engine::Vector2(from, 0.0f), engine::Vector2(to, 1.0f));
    rect.SetPivot(engine::Vector2(0.5f));
    rect.SetSizeDelta(engine::Vector2(0.0f));
    rect.SetAnchoredPosition(engine::Vector2(0.0f));
}

void RebuildInterfaceDrawList() {
    if (engine::UiSystem* ui = engine::UiSystem::Current()) ui->BuildDrawList();
}
}  // namespace

void TextToTextureGenerator::Start() {
    std::optional<std::string> fact = GetDailyFactInEnglish();
    // Without a usable table, the paragraph already in the field is rendered. The renderer reads
    // paragraphText, so the choice has to be stored there before generation.
    const std::string chosen = fact ? *fact : paragraphText;
    paragraphText = selectedFact = chosen;
    GenerateAndApplyTexture();
}

std::optional<std::string> TextToTextureGenerator::GetDailyFactInEnglish() {
    const std::optional<FactsTable> table = LoadFacts();
    if (!table) {
        CustomLogger::Log(kCaller, "CSV file not found in Resources.");
        return std::nullopt;
    }
    // Codes and headers take two rows, so three is the least that holds a fact. This also keeps
    // factCount at 1 or more, as the remainder below needs.
    if (table->rows.size() < 3) {
        CustomLogger::Log(kCaller, "CSV file has too few rows.");
        return std::nullopt;
    }
    const std::optional<std::size_t> column = PositionOf(table->codes, "en");
    if (!column) {
        CustomLogger::Log(kCaller, "English column not found in CSV.");
        return std::nullopt;
    }
    const int factCount = static_cast<int>(table->rows.size()) - 2;
    // With 102 rows there are 100 facts: day 1 takes row 2, day 100 takes row 101, and day 101
    // wraps round to row 2.
    const int row = 2 + (UtcDayOfYear() - 1) % factCount;
    currentFactRow = SplitCSVLine(table->rows[static_cast<std::size_t>(row)]);
    // Ensures at least one cell, so that front() is valid here. A row too short to reach the
    // English column gives its first cell.
    if (currentFactRow->empty()) currentFactRow->emplace_back();
    selectedFact = currentFactRow->front();
    return *column < currentFactRow->size() ? (*currentFactRow)[*column] : currentFactRow->front();
}

// Works on the row kept by GetDailyFactInEnglish and yields nothing until there is one; the table
// is loaded again only to find the column. An unknown code or a short row gives the first cell.
std::optional<std::string> TextToTextureGenerator::GetFactInLanguage(const std::string& langCode) const {
    if (!currentFactRow) return std::nullopt;
    const std::optional<FactsTable> table = LoadFacts();
    if (!table) return std::nullopt;
    const std::optional<std::size_t> column = PositionOf(table->codes, langCode);
    if (column && *column < currentFactRow->size()) return (*currentFactRow)[*column];
    return currentFactRow->empty() ? std::string() : currentFactRow->front();
}

std::string TextToTextureGenerator::GetHeaderInLanguage(const std::string& langCode) const {
    const std::optional<FactsTable> table = LoadFacts();
    if (!table || table->rows.size() < 2) return DefaultHeader;
    std::optional<std::size_t> column = PositionOf(table->codes, langCode);
    // An unknown code takes the English header here, whereas GetFactInLanguage takes the first
    // cell.
    if (!column) column = PositionOf(table->codes, "en");
    const std::vector<std::string> headers = SplitCSVLine(table->rows[1]);
    if (headers.empty()) return DefaultHeader;
    // Neither the code nor "en" in the first row: the first column's header.
    return column && *column < headers.size() ? headers[*column] : headers.front();
}

void TextToTextureGenerator::GenerateAndApplyTexture() {
    GenerateTextTexture();
    if (targetMaterial && outputTexture) {
        targetMaterial->SetMainTexture(outputTexture);
        CustomLogger::Log(kCaller, "Texture applied to material.");
    } else {
        CustomLogger::Log(kCaller, "Target material is not assigned or texture generation failed.");
    }
}

void TextToTextureGenerator::GenerateTextTexture() {
    if (!font) {
        CustomLogger::Log(kCaller, "A font has to be assigned to render the fact picture.");
        return;
    }
    engine::Scene& s = *scene();
    const int uiLayer = engine::LayerMask::NameToLayer("UI");

    engine::GameObject* cameraObject = s.CreateGameObject("TextRenderCamera");
    cameraObject->SetLayer(uiLayer);
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = backgroundColor;
    // The mask has one bit per layer, so objects on other layers stay out of the picture; layer 5,
    // for example, would give 32.
    camera->cullingMask = 1 << uiLayer;
    renderCamera = camera;

    engine::GameObject* canvasObject = s.CreateGameObject("TextCanvas");
    canvasObject->SetLayer(uiLayer);
    auto* canvasRect = canvasObject->AddComponent<engine::RectTransform>();
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
    canvasObject->AddComponent<engine::CanvasScaler>();
    canvasRect->SetSizeDelta(engine::Vector2(static_cast<float>(textureWidth), static_cast<float>(textureHeight)));
    canvasObject->transform()->SetPosition(engine::Vector3(0.0f));
    canvasObj = canvasObject;

    engine::RectTransform* header = engine::RectTransform::Create(s, "HeaderText", canvasObject->transform());
    header->SetAnchors(engine::Vector2(0.0f, 1.0f), engine::Vector2(1.0f, 1.0f));
    // With the pivot on the top edge, the header hangs down from the top of the canvas by
    // headerHeight.
    header->SetPivot(engine::Vector2(0.5f, 1.0f));
    header->SetSizeDelta(engine::Vector2(0.0f, headerHeight));
    header->SetAnchoredPosition(engine::Vector2(0.0f));
    AddText(*header, font, headerText, headerFontSize, headerLineHeight, textColor, headerPadding);

    engine::RectTransform* paragraph = nullptr;
    if (useImage) {
        engine::RectTransform* content = engine::RectTransform::Create(s, "ContentArea", canvasObject->transform());
        FillBelowBand(*content, headerHeight);
        engine::RectTransform* imageArea = engine::RectTransform::Create(s, "ImageArea", content->transform());
        // The image gets the left third and the paragraph the rest: about 171 and 341 units at a
        // width of 512.
        FillColumns(*imageArea, 0.0f, 1.0f / 3.0f);
        auto* image = imageArea->gameObject()->AddComponent<engine::RawImage>();
        image->texture = textureImage;
        image->raycastTarget = false;
        paragraph = engine::RectTransform::Create(s, "ParagraphText", content->transform());
        FillColumns(*paragraph, 1.0f / 3.0f, 1.0f);
    } else {
        paragraph = engine::RectTransform::Create(s, "ParagraphText", canvasObject->transform());
        FillBelowBand(*paragraph, headerHeight);
    }
    AddText(*paragraph, font, paragraphText, paragraphFontSize, paragraphLineHeight, textColor, paragraphPadding);

    renderTexture = std::make_shared<engine::RenderTexture>(textureWidth, textureHeight, 24);
    camera->targetTexture = renderTexture;
    // The canvas lies at z 0, so the camera stands back 10 units to have it in front.
    cameraObject->transform()->SetPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
    cameraObject->transform()->SetRotation(engine::Quaternion(engine::Vector3(0.0f)));
    // The orthographic size is half the visible height: 512 gives 256, so one canvas unit covers
    // one pixel. An even height keeps this exact, since the halving is done in integers.
    camera->orthographicSize = static_cast<float>(textureHeight / 2);

    // The interface lists what it draws once a frame; this canvas is new within the frame.
    RebuildInterfaceDrawList();
    camera->Render();
    auto picture = std::make_shared<engine::Texture2D>(textureWidth, textureHeight);
    if (picture->ReadPixels(renderTexture.get(), 0, 0, textureWidth, textureHeight)) {
        picture->Apply();
        picture->wrapMode = engine::TextureWrapMode::Clamp;
        outputTexture = picture;
    } else {
        CustomLogger::Log(kCaller, "The rendered picture could not be read back.");
    }
    engine::RenderTexture::SetActive(nullptr);
    // The picture lives on in outputTexture; the target's colour and depth (2 MB at 512 x 512)
    // are not drawn again, so the back end lets them go.
    renderTexture->Release();

    if (outputTexture) SavePicture();

    // The canvas and camera are switched off, not destroyed, and canvasObj and renderCamera still
    // refer to them. Rebuilding the list afterwards takes the hidden canvas out of what is drawn
    // this frame.
    canvasObject->SetActive(false);
    cameraObject->SetActive(false);
    RebuildInterfaceDrawList();
}

std::string TextToTextureGenerator::PictureFolder() { return engine::DataFolder::Combine(PictureFolderName); }

// Requires outputTexture to be set, since its pixels are read without a check.
void TextToTextureGenerator::SavePicture() {
    const std::string folder = PictureFolder();
    // With an error code, the directory calls report failure instead of throwing, so a folder that
    // cannot be made leads on to the write and its logged result.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        if (std::filesystem::create_directories(folder, error))
            CustomLogger::Log(kCaller, "Created directory: " + folder);
    }
    const std::string path = folder + "/" + PictureFileName;
    if (engine::PngWriter::WriteFile(path, textureWidth, textureHeight, outputTexture->pixels()))
        CustomLogger::Log(kCaller, "Texture saved at: " + path);
    else
        CustomLogger::Log(kCaller, "Texture could not be saved at: " + path);
}

}  // namespace game
