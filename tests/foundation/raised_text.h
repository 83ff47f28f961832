// Test helper: the message of the exception of class E that a call raises.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tav {

// Records a failure and returns "<nothing raised>" when the call returns normally; an exception of another
// class passes through and fails the test.
template <typename E, typename F> std::string RaisedText(F &&call) {
    try {
        call();
    } catch (const E &e) {
        return e.what();
    }
    ADD_FAILURE() << "nothing raised";
    return "<nothing raised>";
}

} // namespace tav
