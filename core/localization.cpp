/*
 * Looks up display texts by key in a table that holds one language at a time. Callers reach it
 * through the registered component, which is searched for and woken when none is registered yet.
 * Choosing a language tries the language files, then a resource of that name, then the XML sheets.
 * A success fills the table, stores the name and broadcasts OnLocalize to the UI roots; a failure
 * leaves the table empty.
 */
#include "core/localization.hpp"

#include "core/device_locale.hpp"
#include "core/singleton.hpp"
#include "engine/content/content.hpp"
#include "engine/types/types.hpp"
#include "engine/ui/widgets.hpp"
#include "engine/world/engine.hpp"

namespace qs {

namespace {
struct Registered {
    eng::Ref<Localization> instance;
};
Registered& registered() { return eng::engine_local<Registered>(); }
}  // namespace

// "Texts/English" and "English" both give "English". An extension would stay part of the name, and
// the view points into the path instead of owning a copy.
std::string_view Localization::AssetName(const eng::Asset& asset) {
    std::string_view path = asset.path();
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const LocalisedURL* LocalisedURL::ForLanguage(const std::vector<LocalisedURL>& list, std::string_view language) {
    for (const LocalisedURL& entry : list)
        if (entry.Language == language) return &entry;
    return nullptr;
}

void LocalisedURL::describe(eng::TypeBuilder<LocalisedURL>& b) {
    b.field("Language", &LocalisedURL::Language).field("URL", &LocalisedURL::URL);
}

Localization* Localization::instance() {
    if (Localization* l = registered().instance.get()) return l;
    eng::World& world = eng::Engine::current().world();
    Localization* found = world.find_first<Localization>();
    if (!found) {
        if (SingletonBehaviourManager* host = SingletonBehaviourManager::Instance())
            found = host->object().get<Localization>();
    }
    if (!found) return nullptr;
    // Registration happens inside Awake, so the result is read back from the registry and not from
    // the search.
    found->Awake();
    return registered().instance.get();
}

bool Localization::isActive() { return eng::Engine::current_or_null() && registered().instance.alive(); }

std::string Localization::Localize(std::string_view key) {
    Localization* l = instance();
    return l ? l->Get(key) : std::string(key);
}

void Localization::Awake() {
    if (HasAwoken) return;
    HasAwoken = true;
    Localization* current = registered().instance.get();
    if (current && current != this) {
        world().destroy(&object());
        return;
    }
    // Registered before a language is loaded, so a lookup made during the OnLocalize broadcast
    // already finds this instance.
    registered().instance = eng::Ref<Localization>(this);
    world().mark_persistent(&object());
    if (mLanguage.empty() && !languages.empty() && languages.front()) setCurrentLanguage(AssetName(*languages.front()));
}

void Localization::on_start() { startingLanguage = currentLanguage(); }

void Localization::on_enable() {
    if (!registered().instance.alive()) registered().instance = eng::Ref<Localization>(this);
}

void Localization::on_destroy() {
    // A duplicate destroyed by Awake must not unregister the first one, hence the check.
    if (registered().instance.get() == this) registered().instance = {};
}

const std::string& Localization::Get(std::string_view key) {
    if (auto it = mDictionary.find(key); it != mDictionary.end()) {
        if (!lookingForUnlocalisedText) return it->second;
        scratch_ = it->second;
        scratch_ += '+';
        return scratch_;
    }
    // Copied first: reloading may replace the table the key was read from.
    std::string wanted(key);
    // With a filled table this returns at once, so a key that is really missing costs no reload.
    // It does its work after Clear() or a failed language change, when the name is known but the
    // table is empty.
    setCurrentLanguage(currentLanguage());
    if (auto it = mDictionary.find(wanted); it != mDictionary.end()) return it->second;
    scratch_ = "ERROR: Missing key: \"" + wanted + "\"";
    return scratch_;
}

bool Localization::IsStringInDatabase(std::string_view key, std::string& text) const {
    auto it = mDictionary.find(key);
    if (it == mDictionary.end()) return false;
    text = it->second;
    return true;
}

const std::string& Localization::currentLanguage() {
    if (!mLanguage.empty()) return mLanguage;
    // mLanguage is set by a successful load alone, so finding it still empty after an attempt
    // means that the attempt failed.
    setCurrentLanguage(DeviceLocale::SystemLanguage());
    // The first attempt stored the device's language in startingLanguage, so this tries it
    // again before falling back to English.
    if (mLanguage.empty()) setCurrentLanguage(std::string(startingLanguage));
    if (mLanguage.empty()) setCurrentLanguage("English");
    return mLanguage;
}

void Localization::setCurrentLanguage(std::string_view name_view) {
    std::string name(name_view);  // the argument may be one of this component's own texts
    // The table is tested too, so setting the same language after Clear() loads it again.
    if (name == mLanguage && !mDictionary.empty()) return;
    startingLanguage = name;
    if (name.empty()) {
        mDictionary.clear();
        return;
    }
    for (const eng::AssetRef<eng::TextAsset>& file : languages) {
        if (file && AssetName(*file) == name) {
            Load(*file);
            return;
        }
    }
    if (const eng::TextAsset* resource = eng::Resources::load<eng::TextAsset>(name)) {
        Load(*resource);
        return;
    }
    if (!xmlSheets.empty()) {
        // Cleared once, before the loop, because AddStringsFromXML adds to the table and every
        // sheet present may contribute entries.
        mDictionary.clear();
        bool any = false;
        for (const eng::AssetRef<eng::TextAsset>& sheet : xmlSheets)
            if (sheet) any |= AddStringsFromXML(*sheet, name);
        if (any) {
            mLanguage = name;
            NotifyUI();
            return;
        }
    }
    // mLanguage keeps the previous name here. After French, a failed switch leaves an empty table,
    // and the next Get reloads French through its missing-key path.
    mDictionary.clear();
}

void Localization::Load(const eng::TextAsset& asset) {
    mLanguage = std::string(AssetName(asset));
    mDictionary.clear();
    LanguageFiles::ReadKeyValue(asset.text, mDictionary);
    NotifyUI();
}

bool Localization::AddStringsFromXML(const eng::TextAsset& sheet, std::string_view language) {
    return LanguageFiles::ReadXmlSheet(sheet.text, language, mDictionary) > 0;
}

void Localization::SetLookingForUnlocalisedText(bool on) {
    if (on == lookingForUnlocalisedText) return;
    lookingForUnlocalisedText = on;
    NotifyUI();
}

void Localization::NotifyUI() {
    if (suppressOnLocalizeBroadcast) return;
    eng::World& w = world();
    for (eng::ui::Root* root : eng::ui::Root::all()) w.broadcast_message(&root->object(), "OnLocalize");
}

// Reading the property gives the stored name and, unlike currentLanguage(), never chooses or loads
// a language; writing it goes through setCurrentLanguage.
void Localization::describe(eng::TypeBuilder<Localization>& b) {
    b.field("languages", &Localization::languages)
        .field("xmlSheets", &Localization::xmlSheets)
        .field("startingLanguage", &Localization::startingLanguage)
        .field("forceStartingLanguage", &Localization::forceStartingLanguage)
        .field("suppressOnLocalizeBroadcast", &Localization::suppressOnLocalizeBroadcast)
        .property(
            "currentLanguage", [](const Localization& l) { return l.mLanguage; },
            [](Localization& l, std::string name) { l.setCurrentLanguage(name); });
}

}  // namespace qs
