#pragma once
// A designer reference to any asset that implements interface I (a selector, a reaction, a
// condition). Content refuses an asset of another kind when the file names one; a reference set
// in code to such an asset reads as absent.
//
// Each interface used in a described field needs its loader description, declared here with
// QS_DECLARE_INTERFACE_REF and defined once in a .cpp with QS_DEFINE_INTERFACE_REF.
#include "engine/content/asset.hpp"
#include "engine/types/types.hpp"

namespace qs {

template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(eng::Asset* asset) : asset_(asset), iface_(dynamic_cast<I*>(asset)) {}

    I* get() const { return iface_; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    // The asset as set, whatever it implements.
    eng::Asset* asset() const { return asset_; }
    // Set, but not to an implementation of I.
    bool wrong_kind() const { return asset_ && !iface_; }

    bool operator==(const InterfaceRef& o) const { return asset_ == o.asset_; }

private:
    eng::Asset* asset_ = nullptr;
    I* iface_ = nullptr;  // asset_ seen as I, found once
};

namespace detail {
template <class I>
eng::ValueType make_interface_ref_type() {
    using R = InterfaceRef<I>;
    eng::ValueType vt;
    vt.kind = eng::FieldKind::Asset;
    vt.target = &eng::detail::no_target;
    vt.assign = [](void* d, const void* s) { *static_cast<R*>(d) = *static_cast<const R*>(s); };
    vt.get_asset = [](const void* p) { return static_cast<const R*>(p)->asset(); };
    vt.set_asset = [](void* p, eng::Asset* a) {
        R& r = *static_cast<R*>(p);
        if (a && !dynamic_cast<I*>(a)) {
            r = R();
            return false;
        }
        r = R(a);
        return true;
    };
    return vt;
}
}  // namespace detail

}  // namespace qs

#define QS_DECLARE_INTERFACE_REF(I) \
    template <>                     \
    const eng::ValueType& eng::value_type_of<qs::InterfaceRef<I>>();

#define QS_DEFINE_INTERFACE_REF(I)                                                 \
    template <>                                                                    \
    const eng::ValueType& eng::value_type_of<qs::InterfaceRef<I>>() {              \
        static const eng::ValueType vt = qs::detail::make_interface_ref_type<I>(); \
        return vt;                                                                 \
    }
