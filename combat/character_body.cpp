/*
 * Gives a fighter's body its facing, sockets, material and hand meshes, as components that work
 * independently of one another. Facing is recomputed every frame from the yaw, while socket nodes
 * are looked up by name once at creation and then served from a cache. The material is likewise
 * settled at creation, and the mesh toggles act only when called.
 */
#include "combat/character_body.hpp"

#include "core/rv_extensions.hpp"
#include "engine/render/renderers.hpp"
#include "engine/types/types.hpp"

namespace qs {

void SocketData::describe(eng::TypeBuilder<SocketData>& b) {
    b.field("SocketType", &SocketData::socketType)
        .field("ChildName", &SocketData::ChildName)
        .field("LocationOffset", &SocketData::LocationOffset)
        .field("RotationOffset", &SocketData::RotationOffset);
}

// ---- facing

Facing FacingFromYaw(float yaw) { return (yaw > 0 && yaw < 180) ? Facing::Right : Facing::Left; }

// Both ends of the half turn count as Left: a yaw of 90 gives Right, while exactly 0 or 180 gives
// Left, like 270.
void CharacterFacing::on_update() { CurrentFacing = FacingFromYaw(object().euler().y); }

void CharacterFacing::describe(eng::TypeBuilder<CharacterFacing>& b) {
    b.property("CurrentFacing", [](const CharacterFacing& f) { return int(f.CurrentFacing); });
}

// ---- sockets

void CharacterSocketsParameters::describe(eng::TypeBuilder<CharacterSocketsParameters>& b) {
    b.field("Sockets", &CharacterSocketsParameters::Sockets);
}

// Types match by identity. The copy returned still points into the parameters' Sockets list, so
// that list must not change while the cache is in use.
CharacterSockets::CachedSocket CharacterSockets::FindSocketTransform(const SocketType* type) const {
    for (const CachedSocket& c : m_SocketTransformCache)
        if (c.data->socketType.get() == type) return c;
    return {};
}

// A node in the result implies data too, since on_create stores them together, so testing the node
// is enough. The local offsets are set after parenting because they are relative to the node.
void CharacterSockets::AttachToSocket(const SocketType* type, eng::Object* object) const {
    const CachedSocket s = FindSocketTransform(type);
    eng::Object* node = s.node.get();
    if (!node || !object) return;
    object->set_position(node->position());
    object->set_rotation(node->rotation());
    object->set_parent(node, true);
    object->set_local_position(s.data->LocationOffset);
    object->set_local_rotation(eng::Quat::from_euler(s.data->RotationOffset));
}

// The node's rotation is not used: the object's own rotation directs the offset, before
// RotationOffset turns it. With an offset of (1, 0, 0), an object turned 180 degrees about y ends
// one unit from the node towards negative x.
void CharacterSockets::MoveToSocket(const SocketType* type, eng::Object* object) const {
    const CachedSocket s = FindSocketTransform(type);
    eng::Object* node = s.node.get();
    if (!node || !object) return;
    object->set_position(node->position());
    object->set_position(object->position() + object->rotation() * s.data->LocationOffset);
    object->set_rotation(object->rotation() * eng::Quat::from_euler(s.data->RotationOffset));
}

void CharacterSockets::on_create() {
    m_SocketTransformCache.clear();
    if (!m_Parameters) return;
    for (const SocketData& d : m_Parameters->Sockets) {
        // A socket whose child is not found gets no entry, so a lookup falls through to a later
        // socket of the same type or comes back empty.
        eng::Object* node = RVExtensions::FindRecursively(&object(), d.ChildName);
        if (node) m_SocketTransformCache.push_back({&d, eng::Ref<eng::Object>(node)});
    }
}

void CharacterSockets::describe(eng::TypeBuilder<CharacterSockets>& b) {
    b.field("m_Parameters", &CharacterSockets::m_Parameters);
}

// ---- material

void DeviceMaterials::describe(eng::TypeBuilder<DeviceMaterials>& b) {
    b.field("quality", &DeviceMaterials::quality).field("materials", &DeviceMaterials::materials);
}

// List order decides, not the best fit: with lists for quality 2 and then 0, a device at level 1
// skips the first and draws from the second. In the reverse order the list for 0 would win on
// better devices too.
eng::Material* CharacterMaterialRandomiser::ChooseMaterial() const {
    eng::Random& random = eng::Engine::current().random();
    for (const DeviceMaterials& d : deviceSpecificMaterialsToConsider) {
        if (!RVExtensions::AtLeastQualityLevel(d.quality) || d.materials.empty()) continue;
        return d.materials[size_t(random.range(0, int(d.materials.size())))].get();
    }
    if (materialsToConsider.empty()) return nullptr;
    return materialsToConsider[size_t(random.range(0, int(materialsToConsider.size())))].get();
}

void CharacterMaterialRandomiser::on_create() {
    std::vector<eng::Renderer*> renderers = object().get_all_in_children<eng::Renderer>();
    // Tested before choosing, so a body without renderers draws nothing from the random stream.
    if (!renderers.empty()) {
        if (eng::Material* m = ChooseMaterial())
            for (eng::Renderer* r : renderers) r->set_shared_material(m);
    }
    set_enabled(false);
}

void CharacterMaterialRandomiser::describe(eng::TypeBuilder<CharacterMaterialRandomiser>& b) {
    b.field("deviceSpecificMaterialsToConsider", &CharacterMaterialRandomiser::deviceSpecificMaterialsToConsider)
        .field("materialsToConsider", &CharacterMaterialRandomiser::materialsToConsider);
}

// ---- hand meshes

void CharacterMeshToggler::CharacterMeshPair::describe(eng::TypeBuilder<CharacterMeshPair>& b) {
    b.field("MeshType", &CharacterMeshPair::MeshType).field("MeshObjects", &CharacterMeshPair::MeshObjects);
}

// There is no early exit, so every pair of this type is switched. The match is exact: BothFist
// does not touch LeftFist pairs.
void CharacterMeshToggler::SetActive(CharacterMesh mesh, bool on) {
    for (const CharacterMeshPair& p : CharacterMeshPairs)
        if (p.MeshType == mesh)
            for (const auto& o : p.MeshObjects)
                if (eng::Object* obj = o.get()) obj->set_active(on);
}

// ShowOnlyCharacterMesh runs this before showing, so an object listed under several types ends up
// visible if the wanted type has it.
void CharacterMeshToggler::HideAllCharacterMesh() {
    for (const CharacterMeshPair& p : CharacterMeshPairs)
        for (const auto& o : p.MeshObjects)
            if (eng::Object* obj = o.get()) obj->set_active(false);
}

void CharacterMeshToggler::describe(eng::TypeBuilder<CharacterMeshToggler>& b) {
    b.field("CharacterMeshPairs", &CharacterMeshToggler::CharacterMeshPairs)
        .method("ShowCharacterMesh",
                [](CharacterMeshToggler& t, const eng::Value& v) { t.ShowCharacterMesh(CharacterMesh(v.as_int())); })
        .method("HideCharacterMesh",
                [](CharacterMeshToggler& t, const eng::Value& v) { t.HideCharacterMesh(CharacterMesh(v.as_int())); })
        .method("HideAllCharacterMesh", &CharacterMeshToggler::HideAllCharacterMesh)
        .method("ShowOnlyCharacterMesh", [](CharacterMeshToggler& t, const eng::Value& v) {
            t.ShowOnlyCharacterMesh(CharacterMesh(v.as_int()));
        });
}

}  // namespace qs
