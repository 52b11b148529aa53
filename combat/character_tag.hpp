#pragma once
// Character tags: designer assets compared by identity that scripted conditions, targeting and
// movement test. A tag with a non-zero FixedValue stands for those bits of the fixed mask; a
// Custom tag is known only by its identity, and a character may hold it several times.
#include <cstdint>
#include <vector>

#include "engine/content/asset.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

class CharacterTag : public eng::Asset {
public:
    enum class Fixed : int32_t {
        Custom = 0,
        AutoMovement = 1,
        DisableEnemyPushback = 2,
        Cinematic = 4,
        NotTargetable = 8,
        OpenForChaining = 16,
        Barrel = 32,
        MultiTarget = 64,
    };

    Fixed FixedValue = Fixed::Custom;

    bool IsCustom() const { return FixedValue == Fixed::Custom; }

    static void describe(eng::TypeBuilder<CharacterTag>& b);
};

constexpr CharacterTag::Fixed operator|(CharacterTag::Fixed a, CharacterTag::Fixed b) {
    return CharacterTag::Fixed(int32_t(a) | int32_t(b));
}
constexpr CharacterTag::Fixed operator&(CharacterTag::Fixed a, CharacterTag::Fixed b) {
    return CharacterTag::Fixed(int32_t(a) & int32_t(b));
}
constexpr CharacterTag::Fixed operator~(CharacterTag::Fixed a) { return CharacterTag::Fixed(~int32_t(a)); }

class CharacterTagsComponent : public eng::Behaviour {
public:
    using Fixed = CharacterTag::Fixed;
    using TagList = std::vector<eng::AssetRef<CharacterTag>>;

    TagList InitialTags;  // added, in order, when the component starts

    // A custom tag: held at least once; a fixed one: any of its bits set. A null tag is not held.
    bool HasTag(const CharacterTag* tag) const;
    bool HasTag(Fixed bits) const { return (int32_t(m_FixedTags) & int32_t(bits)) != 0; }
    bool HasAnyTag(const TagList& tags) const;

    void AddTag(const CharacterTag* tag);
    void AddTag(Fixed bits) { m_FixedTags = m_FixedTags | bits; }
    // A custom tag is appended only when not already held.
    void AddTagUnique(const CharacterTag* tag);
    void AddTags(const TagList& tags);
    void AddTagsUnique(const TagList& tags);

    // A custom tag: its first occurrence; a fixed one: its bits.
    void RemoveTag(const CharacterTag* tag);
    void RemoveTag(Fixed bits) { m_FixedTags = m_FixedTags & ~bits; }
    // A custom tag: every occurrence.
    void RemoveTagAll(const CharacterTag* tag);
    // Keeps the distinct custom tags not among the given ones (duplicates collapse to one, in
    // order of first occurrence); the fixed bits stay.
    void RemoveTags(const TagList& tags);

    const std::vector<const CharacterTag*>& CustomTags() const { return m_Tags; }
    Fixed FixedTags() const { return m_FixedTags; }

    void on_start() override;

    static void describe(eng::TypeBuilder<CharacterTagsComponent>& b);

private:
    std::vector<const CharacterTag*> m_Tags;  // a multiset, in order added
    Fixed m_FixedTags = Fixed::Custom;
};

// Fixed-bit tag operations on any object: without a tag component, queries are false and changes
// do nothing.
namespace CharacterTagExtensions {
bool HasCharacterTag(const eng::Object* object, CharacterTag::Fixed bits);
void AddCharacterTag(eng::Object* object, CharacterTag::Fixed bits);
void RemoveCharacterTag(eng::Object* object, CharacterTag::Fixed bits);
}  // namespace CharacterTagExtensions

}  // namespace qs
