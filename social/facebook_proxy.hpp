#pragma once
// The social network as play reaches it. Least form: whether the player is logged in, set by
// the sign-in code, and the stories published, recorded (one record per engine).
#include <vector>

namespace qs {

class FacebookProxy {
public:
    static bool IsLoggedIn() { return LoggedIn(); }
    static bool& LoggedIn();
};

// The story of reaching an endless street (wave).
class OpenGraphStreet {
public:
    explicit OpenGraphStreet(int street) : street_(street) {}
    int Street() const { return street_; }
    // Publishes reaching the street.
    void GetTo() const;
    // The streets published, oldest first.
    static std::vector<int>& Published();

private:
    int street_;
};

}  // namespace qs
