#pragma once
// A web page's address that the page host counts as another computer's (only "localhost" and
// 127.x.x.x are this one's), yet the browser resolves itself to loopback without asking a name
// server: where a test lets the pages' browser load from anywhere, nothing leaves this machine.
// Nothing listens on its port, so the browser shows its own error page at once.

namespace test_support {

inline constexpr const char* elsewhere_page = "http://elsewhere.localhost:9/";

}  // namespace test_support
