/*
 * Keeps a character's tags in two stores: custom tags as a list of asset pointers, fixed ones as
 * bits of a mask. The methods that take a single tag asset ignore null, then use IsCustom to
 * choose the store, and the list versions loop over them. RemoveTags is the exception: it rebuilds
 * the custom list alone.
 */
#include "combat/character_tag.hpp"

#include <algorithm>

#include "engine/types/types.hpp"

namespace qs {

void CharacterTag::describe(eng::TypeBuilder<CharacterTag>& b) { b.field("FixedValue", &CharacterTag::FixedValue); }

bool CharacterTagsComponent::HasTag(const CharacterTag* tag) const {
    if (!tag) return false;
    if (tag->IsCustom()) return std::find(m_Tags.begin(), m_Tags.end(), tag) != m_Tags.end();
    // Any shared bit is enough: a tag with value 9 is held when only 8 is set.
    return HasTag(tag->FixedValue);
}

bool CharacterTagsComponent::HasAnyTag(const TagList& tags) const {
    for (const auto& t : tags)
        if (HasTag(t.get())) return true;
    return false;
}

// A custom tag added twice needs two RemoveTag calls, while a fixed bit is not counted and goes
// with the first.
void CharacterTagsComponent::AddTag(const CharacterTag* tag) {
    if (!tag) return;
    if (tag->IsCustom())
        m_Tags.push_back(tag);
    else
        AddTag(tag->FixedValue);
}

void CharacterTagsComponent::AddTagUnique(const CharacterTag* tag) {
    if (!tag) return;
    if (!tag->IsCustom())
        AddTag(tag->FixedValue);
    else if (!HasTag(tag))
        m_Tags.push_back(tag);
}

void CharacterTagsComponent::AddTags(const TagList& tags) {
    for (const auto& t : tags) AddTag(t.get());
}

void CharacterTagsComponent::AddTagsUnique(const TagList& tags) {
    for (const auto& t : tags) AddTagUnique(t.get());
}

void CharacterTagsComponent::RemoveTag(const CharacterTag* tag) {
    if (!tag) return;
    if (!tag->IsCustom()) {
        RemoveTag(tag->FixedValue);
        return;
    }
    auto it = std::find(m_Tags.begin(), m_Tags.end(), tag);
    if (it != m_Tags.end()) m_Tags.erase(it);
}

void CharacterTagsComponent::RemoveTagAll(const CharacterTag* tag) {
    if (!tag) return;
    if (!tag->IsCustom())
        RemoveTag(tag->FixedValue);
    else
        std::erase(m_Tags, tag);
}

// Holding A, B, A, C and removing B leaves A, C. Even an empty list of tags collapses the
// duplicates.
void CharacterTagsComponent::RemoveTags(const TagList& tags) {
    std::vector<const CharacterTag*> kept;
    kept.reserve(m_Tags.size());
    for (const CharacterTag* t : m_Tags) {
        bool removed = std::any_of(tags.begin(), tags.end(), [&](const auto& r) { return r.get() == t; });
        if (!removed && std::find(kept.begin(), kept.end(), t) == kept.end()) kept.push_back(t);
    }
    m_Tags = std::move(kept);
}

// Uses the plain add, so a custom tag given before the start is held twice if it is also listed
// here.
void CharacterTagsComponent::on_start() { AddTags(InitialTags); }

void CharacterTagsComponent::describe(eng::TypeBuilder<CharacterTagsComponent>& b) {
    b.field("InitialTags", &CharacterTagsComponent::InitialTags);
}

namespace CharacterTagExtensions {

bool HasCharacterTag(const eng::Object* object, CharacterTag::Fixed bits) {
    const auto* tags = object ? object->get<CharacterTagsComponent>() : nullptr;
    return tags && tags->HasTag(bits);
}

void AddCharacterTag(eng::Object* object, CharacterTag::Fixed bits) {
    if (auto* tags = object ? object->get<CharacterTagsComponent>() : nullptr) tags->AddTag(bits);
}

void RemoveCharacterTag(eng::Object* object, CharacterTag::Fixed bits) {
    if (auto* tags = object ? object->get<CharacterTagsComponent>() : nullptr) tags->RemoveTag(bits);
}

}  // namespace CharacterTagExtensions

}  // namespace qs
