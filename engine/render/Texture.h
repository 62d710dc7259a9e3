#pragma once
#include <cstdint>
#include <string>

namespace engine {

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

// Base of every texture a material can hold.
class Texture {
public:
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint64_t id() const { return id_; }
    // Bumped whenever the back end has to refresh its copy.
    std::uint64_t version() const { return version_; }
    virtual bool isRenderTexture() const { return false; }

protected:
    Texture(int width, int height);
    void Touch() { ++version_; }

    int width_ = 0;
    int height_ = 0;

private:
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
