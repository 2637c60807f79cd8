#pragma once
// The texts of the update's FTP transfer codes (ports/FtpClient.h).
#include <string>

#include "ports/FtpClient.h"

namespace varnel {

// The text of a code ("Error during FTP download" for codes without one).
std::string FtpCodeMessage(int code);

// The whole message the user sees for a failed call.
std::string FtpFailureText(int code);
inline constexpr const char* kFtpFailureTitle = "Internet Update Failed";

}  // namespace varnel
