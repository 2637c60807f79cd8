#pragma once
// The transfer codes of the update's FTP connection and their texts.
#include <string>

namespace varnel {

// The user cancelled the transfer (no message of its own).
inline constexpr int kFtpCancelled = 25731;
inline constexpr int kFtpNetworkInit = 25701;
inline constexpr int kFtpOutOfMemory = 25706;
inline constexpr int kFtpBadParameter = 25707;
inline constexpr int kFtpBadHost = 25709;
inline constexpr int kFtpNoAccept = 25710;
inline constexpr int kFtpNoConnection = 25711;
inline constexpr int kFtpBindFailed = 25713;
inline constexpr int kFtpReadFailed = 25715;
inline constexpr int kFtpWriteFailed = 25716;
inline constexpr int kFtpEndOfData = 25719;
inline constexpr int kFtpTimedOut = 25722;
inline constexpr int kFtpHostClosed = 25724;
inline constexpr int kFtpNoDataConnection = 25728;
inline constexpr int kFtpCreateLocal = 25737;
inline constexpr int kFtpWriteLocal = 25740;
inline constexpr int kFtpLoginFailed = 25741;
inline constexpr int kFtpFileUnavailable = 25743;
inline constexpr int kFtpServerFull = 25744;
inline constexpr int kFtpAccessDenied = 25751;
inline constexpr int kFtpTooLarge = 25752;
inline constexpr int kFtpUnexpectedReply = 25754;
// A secure connection could not be made (certificate, host or TLS refused).
inline constexpr int kFtpSecureFailed = 25799;

// The text of a code ("Error during FTP download" for codes without one).
std::string FtpCodeMessage(int code);

// The whole message the user sees for a failed call.
std::string FtpFailureText(int code);
inline constexpr const char* kFtpFailureTitle = "Internet Update Failed";

}  // namespace varnel
