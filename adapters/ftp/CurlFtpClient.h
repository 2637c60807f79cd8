#pragma once
// The update's FTP connection over libcurl: one control connection kept for
// the whole session, passive transfers, FTPS when the account asks for it
// (certificate and host name checked), time limits on connecting and on a
// stalled transfer, and the password taken from a netrc file, never from the
// program's own text.
#include <memory>

#include "ports/FtpClient.h"

namespace varnel {

std::unique_ptr<FtpClient> MakeCurlFtpClient(const FtpAccount& account);

}  // namespace varnel
