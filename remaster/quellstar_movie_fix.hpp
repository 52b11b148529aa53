#pragma once
// The title movie plays once per install; this build shows it once more, on its first start.

namespace qs {

class QuellstarMovieFix {
public:
    static constexpr const char* FixKey = "QS_MovieFix1";

    // Run by the engine before the first scene loads. Deletes the title movie's played flag once
    // per install and records that it did; a failure here never stops start-up.
    static void Reset();
};

}  // namespace qs
