"""The sharing server's file area: one shared account, confined to the FTP root.

Layout below the root (what the program sees as absolute paths):
  /home/zaf/user_data     the divers' pictures, published sites and debug data: read, store
                          and make directories; no delete, rename or append. Every diver
                          logs on with the same account, so the server cannot tell divers
                          apart: storing a file under a name that is there already replaces
                          it, whoever sent it first.
  /home/zaf/update0.6x    "upgrade.txt" and the update files (read only for the account)
Everything else is read only. Data connections are active (the client listens, the server
connects back), as the program uses them; passive mode is answered as well.
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

READ = "elr"
# Appending ("a") is left out: the program never appends, and it would let anyone grow or
# spoil a picture in place.
SHARED_AREA = "elrwm"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--user", default="zaf")
    parser.add_argument("--password", default="vospelk")
    args = parser.parse_args()

    root = os.path.realpath(args.root)
    user_data = os.path.join(root, "home", "zaf", "user_data")
    updates = os.path.join(root, "home", "zaf", "update0.6x")
    for folder in (user_data, updates):
        os.makedirs(folder, exist_ok=True)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, homedir=root, perm=READ)
    authorizer.override_perm(args.user, user_data, SHARED_AREA, recursive=True)

    handler = FTPHandler
    handler.authorizer = authorizer
    handler.banner = "ZAF sharing server ready."
    # Active data connections only go back to the address the control connection came from.
    handler.permit_foreign_addresses = False
    handler.permit_privileged_ports = False

    server = FTPServer((args.host, args.port), handler)
    server.max_cons = 64
    server.max_cons_per_ip = 32
    print("file area on %s:%d, root %s" % (args.host, args.port, root), flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    sys.exit(main())
