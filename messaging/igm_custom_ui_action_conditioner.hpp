#pragma once
// What a message's custom UI action asks of the object it would press: whether the press may
// happen now, and what to do instead when it may not.

namespace qs {

class IIGMCustomUIActionConditioner {
public:
    virtual ~IIGMCustomUIActionConditioner() = default;
    virtual bool IsActionValid() = 0;
    virtual void OnFailureFallback() = 0;
};

}  // namespace qs
