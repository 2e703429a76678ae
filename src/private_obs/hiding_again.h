#pragma once
// Tells the dialog watches that OBS was put out of sight again, so that each looks for OBS's
// dialogs at once instead of at the next window mapped: each watch holds one of these, whose
// descriptor reads ready from the telling until the watch takes it.
namespace private_obs {

class HidingAgain {
public:
    HidingAgain();
    ~HidingAgain();
    HidingAgain(const HidingAgain&) = delete;
    HidingAgain& operator=(const HidingAgain&) = delete;

    // -1 where no eventfd could be had (then the watch learns it at its next wake).
    int ready_fd() const { return fd_; }
    // Whether it was told since the last take.
    bool take() const;
    // Tells every watch there is.
    static void tell_all();

private:
    int fd_;
};

}  // namespace private_obs
