#pragma once
// The results of a poster's and of a retriever's update.

namespace qs {

enum class ProgressSaveStatus : int {
    SaveSucceeded = 0,
    SaveInProgress = 1,
    SaveFailed = 2,
    SaveNotAuthenticated = 3,
    SaveInvalid = 4,
};

enum class ProgressRetrieveStatus : int {
    RetrieveSucceeded = 0,
    RetrieveInProgress = 1,
    RetrieveFailed = 2,
    RetrieveNotAuthenticated = 3,
    RetrieveInvalid = 4,
};

}  // namespace qs
