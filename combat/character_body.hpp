#pragma once
// The small components every fighter's body can carry: which way it faces, where its sockets
// are, a random material for the device's quality, and its hand-mesh variants.
#include <optional>
#include <utility>
#include <vector>

#include "combat/facing.hpp"
#include "core/socket_data.hpp"
#include "engine/content/asset.hpp"
#include "engine/core/ref.hpp"
#include "engine/render/material.hpp"
#include "engine/world/world.hpp"

namespace eng {
template <class T>
class TypeBuilder;
}

namespace qs {

// Right while the yaw (degrees in [0, 360)) lies strictly between 0 and 180, otherwise Left.
Facing FacingFromYaw(float yaw);

class CharacterFacing : public eng::Behaviour {
public:
    Facing CurrentFacing = Facing::Left;

    void on_update() override;

    static void describe(eng::TypeBuilder<CharacterFacing>& b);
};

class CharacterSocketsParameters : public eng::Asset {
public:
    std::vector<SocketData> Sockets;

    static void describe(eng::TypeBuilder<CharacterSocketsParameters>& b);
};

class CharacterSockets : public eng::Behaviour {
public:
    struct CachedSocket {
        const SocketData* data = nullptr;
        eng::Ref<eng::Object> node;
    };

    eng::AssetRef<CharacterSocketsParameters> m_Parameters;

    // The first cached socket of that type; empty (no data, no node) when there is none.
    CachedSocket FindSocketTransform(const SocketType* type) const;
    eng::Object* GetSocketTransform(const SocketType* type) const { return FindSocketTransform(type).node.get(); }

    // Parents the object to the socket's node at LocationOffset, turned by RotationOffset.
    void AttachToSocket(const SocketType* type, eng::Object* object) const;
    // Puts the object at the node, then moves and turns it by the offsets along its own axes;
    // not parented.
    void MoveToSocket(const SocketType* type, eng::Object* object) const;

    const std::vector<CachedSocket>& Cache() const { return m_SocketTransformCache; }

    void on_create() override;

    static void describe(eng::TypeBuilder<CharacterSockets>& b);

private:
    std::vector<CachedSocket> m_SocketTransformCache;
};

struct DeviceMaterials {
    int quality = 0;  // lowest quality level the list suits
    std::vector<eng::AssetRef<eng::Material>> materials;

    static void describe(eng::TypeBuilder<DeviceMaterials>& b);
};

// Once, when its character is created: every renderer of the character gets one material, picked
// at random from the first list suited to the device's quality, else from materialsToConsider.
// It then switches itself off.
class CharacterMaterialRandomiser : public eng::Behaviour {
public:
    std::vector<DeviceMaterials> deviceSpecificMaterialsToConsider;
    std::vector<eng::AssetRef<eng::Material>> materialsToConsider;

    // The material a character would get now (none when no list qualifies); draws from the
    // engine's random stream.
    eng::Material* ChooseMaterial() const;

    void on_create() override;

    static void describe(eng::TypeBuilder<CharacterMaterialRandomiser>& b);
};

class CharacterMeshToggler : public eng::Behaviour {
public:
    enum class CharacterMesh {
        BothFist = 0,
        LeftFist = 1,
        RightFist = 2,
        BothOpenHand = 3,
        LeftOpenHand = 4,
        RightOpenHand = 5,
        BothPistolHand = 6,
        LeftPistolHand = 7,
        RightPistolHand = 8,
        BothShotgunHand = 9,
        LeftShotgunHand = 10,
        RightShotgunHand = 11,
    };
    struct CharacterMeshPair {
        CharacterMesh MeshType = CharacterMesh::BothFist;
        std::vector<eng::Ref<eng::Object>> MeshObjects;

        static void describe(eng::TypeBuilder<CharacterMeshPair>& b);
    };

    std::vector<CharacterMeshPair> CharacterMeshPairs;

    // For scene data (animation events, bindings); game code does not call these.
    void ShowCharacterMesh(CharacterMesh mesh) { SetActive(mesh, true); }
    void HideCharacterMesh(CharacterMesh mesh) { SetActive(mesh, false); }
    void HideAllCharacterMesh();
    void ShowOnlyCharacterMesh(CharacterMesh mesh) {
        HideAllCharacterMesh();
        ShowCharacterMesh(mesh);
    }

    static void describe(eng::TypeBuilder<CharacterMeshToggler>& b);

private:
    void SetActive(CharacterMesh mesh, bool on);
};

}  // namespace qs
