#pragma once
// Player-visible texts by key in the current language. One live Localization, kept across scene
// loads, holds the table; it picks the language (its first language file, else the device's
// system language, else English), loads it from a key = value file or from XML sheets, and tells
// the UI to fetch its texts again when the language changes.
#include <string>
#include <string_view>
#include <vector>

#include "core/language_files.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/types/engine_types.hpp"
#include "engine/world/world.hpp"

namespace qs {

// A web address for one language, as designers list them for a web-page button.
struct LocalisedURL {
    std::string Language;  // a language name, as Localization names them ("English")
    std::string URL;

    // The first entry for the language, or null.
    static const LocalisedURL* ForLanguage(const std::vector<LocalisedURL>& list, std::string_view language);

    static void describe(eng::TypeBuilder<LocalisedURL>& b);
};

class Localization : public eng::Behaviour {
public:
    // One key = value file per language, each named as its language ("English").
    std::vector<eng::AssetRef<eng::TextAsset>> languages;
    // Sheets holding several languages each.
    std::vector<eng::AssetRef<eng::TextAsset>> xmlSheets;
    // Every attempt to set a language stores the name here; at start, the language in use.
    std::string startingLanguage = "English";
    bool forceStartingLanguage = false;  // designer data, not read
    bool suppressOnLocalizeBroadcast = false;
    bool HasAwoken = false;

    // The registered instance; else the first one in the loaded scenes, else the one on the
    // singleton host, woken at once; else none.
    static Localization* instance();
    static bool isActive();
    // Get on the instance, or the key itself without one.
    static std::string Localize(std::string_view key);

    // The key's text. A key missing from the table has the current language reloaded once (when
    // the table is empty) and then gives `ERROR: Missing key: "key"`. The reference stays valid
    // until the next Get; a present key's text costs one hash lookup and no allocation.
    const std::string& Get(std::string_view key);
    // A plain lookup, no reload.
    bool IsStringInDatabase(std::string_view key, std::string& text) const;

    // The loaded language; when none is, chooses one first (device language, then
    // startingLanguage, then English). Possibly still empty.
    const std::string& currentLanguage();
    void setCurrentLanguage(std::string_view name);

    // The table becomes the file's entries, named after the asset; the UI is told.
    void Load(const eng::TextAsset& asset);
    // Adds the sheet's entries for the language; true when it added any.
    bool AddStringsFromXML(const eng::TextAsset& sheet, std::string_view language);
    void Clear() { mDictionary.clear(); }
    void EditorSetSuppressOnLocalizeBroadcast(bool on) { suppressOnLocalizeBroadcast = on; }

    bool LookingForUnlocalisedText() const { return lookingForUnlocalisedText; }
    // Marks every text found with "+"; a change tells the UI.
    void SetLookingForUnlocalisedText(bool on);

    const std::string& language() const { return mLanguage; }
    const LocalisedTable& table() const { return mDictionary; }

    // Runs once: a second Localization destroys its own object; the first registers and stays
    // across scene loads, loading its first language file.
    void Awake();

    void on_create() override { Awake(); }
    void on_start() override;
    void on_enable() override;
    void on_destroy() override;

    static void describe(eng::TypeBuilder<Localization>& b);

    // A text asset's name: the last part of its path.
    static std::string_view AssetName(const eng::Asset& asset);

private:
    void NotifyUI();

    std::string mLanguage;
    LocalisedTable mDictionary;
    bool lookingForUnlocalisedText = false;
    std::string scratch_;  // the text of a marked or missing lookup
};

}  // namespace qs
