#pragma once
// Port: the one running instance of the program per user.
//
// A second start finds the first, asks it to come to the front and ends
// without a word. The Qt implementation holds a per-user lock and listens on a
// local socket in the user's private runtime folder.
namespace varnel {

class SingleInstance {
public:
    virtual ~SingleInstance() = default;
    // Makes this process the user's running instance unless another one
    // already is. True when another instance runs.
    virtual bool OtherInstanceRunning() = 0;
    // Asks the running instance to bring its window to the front.
    virtual void ActivateOtherInstance() = 0;
};

}  // namespace varnel
