#pragma once
// The texts of the update's FTP transfer codes (ports/FtpClient.h).
#include <string>

#include "ports/FtpClient.h"

namespace varnel {

// The text of a code ("Error during FTP download" for codes without one).
std::string FtpCodeMessage(int code);

// A downloaded archive's bytes did not give the digest the list names.
inline constexpr int kFtpDigestMismatch = 25798;

// The message of a failure to reach or log in to the server: a working
// Internet connection is what the user must check.
std::string FtpFailureText(int code);
// The message of a failed step, by what went wrong, each with the code's line
// below it: `file` is the remote file being fetched ("" while connecting).
std::string TransferFailureText(int code, const std::string& file);
// The message of a download that is not what the update list says it is.
std::string MismatchText(int code, const std::string& file);
inline constexpr const char* kFtpFailureTitle = "Internet Update Failed";

}  // namespace varnel
