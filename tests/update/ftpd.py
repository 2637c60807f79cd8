#!/usr/bin/python3
"""A loopback FTP server for the price update's tests.

Serves ROOT to the user USER (password from --password) and to anonymous,
on 127.0.0.1 and a free port, which it prints on the first line of its
output. --throttle limits every transfer to that many bytes a second;
--tls CERT serves explicit FTPS only, with that certificate and key.
"""
import argparse
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("--user", default="upd")
    parser.add_argument("--password", default="")
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--tls", default="")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if args.password:
        authorizer.add_user(args.user, args.password, args.root, perm="elr")
    authorizer.add_anonymous(args.root)

    handler = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile = args.tls
        handler.tls_control_required = True
        handler.tls_data_required = True
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.banner = "update test server"
    if args.throttle:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle
        dtp.write_limit = args.throttle
        handler.dtp_handler = dtp

    import logging
    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
