#pragma once

#include "server/server_settings.h"

namespace zaf::server {

class FtpClient;

/// `test_connection`: whether the sharing server answers, asked of its file server (which
/// stays logged on when it does) with a ten-second limit. When it does not answer, the
/// status bar says "Error connecting to server.  Please try again later.".
bool test_connection(FtpClient* ftp, const ServerSettings& settings);

} // namespace zaf::server
