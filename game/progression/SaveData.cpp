/*
 * Converts the save record to JSON and back, forgiving damage member by member. DecodeSaveData
 * parses the text and hands an object to ReadSaveData, which walks it with a Reader that fills in
 * usable values and collects the names of unusable ones. The to_json overloads write the same keys
 * that the reading side looks up, so a key renamed on one side only would silently load as its
 * default.
 */
#include "game/progression/SaveData.h"

#include <cstdint>
#include <limits>

#include "engine/storage/JsonText.h"

namespace game {

namespace {
// Reads one record's members; every member that is there but unusable is noted by its name.
class Reader {
public:
    // Keeps a reference to the caller's list, which has to outlive the reader.
    explicit Reader(std::vector<std::string>& invalid) : invalid_(invalid) {}

    // As in the other member readers, `out` is written only for a usable value, so the default is
    // whatever the struct was initialized with.
    void Bool(const nlohmann::json& j, const std::string& where, const char* key, bool& out) {
        if (const auto* v = Find(j, key)) {
            if (v->is_boolean()) out = v->get<bool>();
            else Bad(where, key);
        }
    }
    void String(const nlohmann::json& j, const std::string& where, const char* key, std::string& out) {
        if (const auto* v = Find(j, key)) {
            if (v->is_string()) out = v->get<std::string>();
            else Bad(where, key);
        }
    }
    // The range is checked in double before narrowing to float. A musicVolume of 1.5 against 0..1
    // is noted as "settings.musicVolume" and the field stays at 1.
    void Float(const nlohmann::json& j, const std::string& where, const char* key, float& out, double lo, double hi) {
        if (const auto* v = Find(j, key)) {
            if (auto d = engine::JsonText::Number(*v, lo, hi)) out = static_cast<float>(*d);
            else Bad(where, key);
        }
    }
    // Negative counts are refused as well: -1 is noted and the field keeps its default.
    void Int(const nlohmann::json& j, const std::string& where, const char* key, int& out) {
        if (const auto* v = Find(j, key)) {
            if (auto i = engine::JsonText::Integer(*v, 0, INT32_MAX)) out = static_cast<int>(*i);
            else Bad(where, key);
        }
    }
    // The list's records; an element that is no record is noted and left out.
    template <class T, class Fn>
    void List(const nlohmann::json& j, const char* key, std::vector<T>& out, Fn readOne) {
        // A missing list is not an error, and one that is no array leaves `out` untouched. Names
        // use the position in the file, not in the result: for [record, 5, record] the result has
        // two entries, "highscores[1]" is noted, and a bad score in the last one is still named
        // "highscores[2].score".
        const auto* v = Find(j, key);
        if (!v) return;
        if (!v->is_array()) return Bad("", key);
        std::vector<T> list;
        for (std::size_t i = 0; i < v->size(); ++i) {
            const std::string where = std::string(key) + "[" + std::to_string(i) + "]";
            if (!(*v)[i].is_object()) {
                invalid_.push_back(where);
                continue;
            }
            T value{};
            // A record with a bad member stays in the list with that member at its default; only
            // elements that are not objects are dropped.
            readOne((*v)[i], where, value);
            list.push_back(std::move(value));
        }
        out = std::move(list);
    }
    // Joins the path with a dot, or gives the bare key at the root, where `where` is empty.
    void Bad(const std::string& where, const char* key) {
        invalid_.push_back(where.empty() ? std::string(key) : where + "." + key);
    }

private:
    // A member holding JSON null is found, not missing, so Bool, String and List note it as
    // invalid.
    static const nlohmann::json* Find(const nlohmann::json& j, const char* key) {
        auto it = j.find(key);
        return it == j.end() ? nullptr : &*it;
    }
    std::vector<std::string>& invalid_;
};

// The lower bound is written as -kFloatMax because numeric_limits<float>::min() is the smallest
// positive normal value, not the most negative one.
constexpr double kFloatMax = std::numeric_limits<float>::max();

void ReadSettings(Reader& r, const nlohmann::json& j, SettingsData& s) {
    const std::string w = "settings";
    r.Bool(j, w, "useGyro", s.useGyro);
    r.Bool(j, w, "useHighQuality", s.useHighQuality);
    r.String(j, w, "language", s.language);
    r.Bool(j, w, "vibrationEnabled", s.vibrationEnabled);
    r.Bool(j, w, "GDPRConsent", s.GDPRConsent);
    r.Float(j, w, "musicVolume", s.musicVolume, 0.0, 1.0);
    r.Float(j, w, "soundVolume", s.soundVolume, 0.0, 1.0);
    r.Bool(j, w, "hasGivenRating", s.hasGivenRating);
    r.Bool(j, w, "hasSeenSwipeTutorial", s.hasSeenSwipeTutorial);
}

SaveData ReadSaveData(const nlohmann::json& j, std::vector<std::string>& invalid) {
    Reader r(invalid);
    SaveData d;
    r.List(j, "highscores", d.highscores, [&](const nlohmann::json& e, const std::string& w, HighscoreEntry& out) {
        r.Float(e, w, "score", out.score, -kFloatMax, kFloatMax);
        r.String(e, w, "timestamp", out.timestamp);
    });
    r.List(j, "animalData", d.animalData, [&](const nlohmann::json& e, const std::string& w, AnimalSaveData& out) {
        r.String(e, w, "animalID", out.animalID);
        r.String(e, w, "animalName", out.animalName);
        r.Bool(e, w, "hatched", out.hatched);
    });
    // Settings that are no object are noted as a whole, and the defaults built into SaveData stay.
    if (auto it = j.find("settings"); it != j.end()) {
        if (it->is_object()) ReadSettings(r, *it, d.settings);
        else r.Bad("", "settings");
    }
    r.Bool(j, "", "firstAnimalHatched", d.firstAnimalHatched);
    r.Int(j, "", "totalAnimalsHatched", d.totalAnimalsHatched);
    r.Bool(j, "", "userRatedGame", d.userRatedGame);
    r.Float(j, "", "highestScoreEver", d.highestScoreEver, -kFloatMax, kFloatMax);
    return d;
}
}  // namespace

// Returns either a record or an error, never both. "{}" gives a whole record made of defaults,
// since missing members are not invalid; "[]" is valid JSON but ends in an error.
SaveDecodeResult DecodeSaveData(std::string_view text) {
    SaveDecodeResult result;
    std::string error;
    const std::optional<nlohmann::json> j = engine::JsonText::Parse(text, &error);
    if (!j) {
        result.error = error;
    } else if (!j->is_object()) {
        result.error = "the file holds no save record";
    } else {
        result.record = ReadSaveData(*j, result.invalid);
    }
    return result;
}

void to_json(nlohmann::ordered_json& j, const HighscoreEntry& e) {
    j = nlohmann::ordered_json{{"score", e.score}, {"timestamp", e.timestamp}};
}

void to_json(nlohmann::ordered_json& j, const AnimalSaveData& a) {
    j = nlohmann::ordered_json{{"animalID", a.animalID}, {"animalName", a.animalName}, {"hatched", a.hatched}};
}

void to_json(nlohmann::ordered_json& j, const SettingsData& s) {
    j = nlohmann::ordered_json{{"useGyro", s.useGyro},
                               {"useHighQuality", s.useHighQuality},
                               {"language", s.language},
                               {"vibrationEnabled", s.vibrationEnabled},
                               {"GDPRConsent", s.GDPRConsent},
                               {"musicVolume", s.musicVolume},
                               {"soundVolume", s.soundVolume},
                               {"hasGivenRating", s.hasGivenRating},
                               {"hasSeenSwipeTutorial", s.hasSeenSwipeTutorial}};
}

void to_json(nlohmann::ordered_json& j, const SaveData& d) {
    // The lists and the settings are converted by the overloads above, and ordered_json keeps the
    // keys in the order they are given here.
    j = nlohmann::ordered_json{{"highscores", d.highscores},
                               {"animalData", d.animalData},
                               {"settings", d.settings},
                               {"firstAnimalHatched", d.firstAnimalHatched},
                               {"totalAnimalsHatched", d.totalAnimalsHatched},
                               {"userRatedGame", d.userRatedGame},
                               {"highestScoreEver", d.highestScoreEver}};
}

void from_json(const nlohmann::ordered_json& j, SaveData& d) {
    std::vector<std::string> invalid;
    // ReadSaveData takes the plain json type, so the ordered value goes through text to become
    // one. The names of invalid members are dropped here; a caller who needs them uses
    // DecodeSaveData.
    d = j.is_object() ? ReadSaveData(nlohmann::json::parse(j.dump()), invalid) : SaveData{};
}

}  // namespace game
