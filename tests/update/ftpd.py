#!/usr/bin/python3
"""A loopback FTP server for the price update's tests.

Serves ROOT to the user USER (password from --password) and to anonymous,
(unless --no-anonymous) on 127.0.0.1 and a free port, which it prints on the first line of its
output. --throttle limits every transfer to that many bytes a second;
--tls CERT serves explicit FTPS only, with that certificate and key;
--stall-after BYTES makes every transfer that reaches BYTES stop sending for
--stall-seconds, once, and then go on.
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
    parser.add_argument("--stall-after", type=int, default=0)
    parser.add_argument("--stall-seconds", type=float, default=0)
    parser.add_argument("--no-anonymous", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    if args.password:
        authorizer.add_user(args.user, args.password, args.root, perm="elr")
    if not args.no_anonymous:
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
    if args.stall_after:
        class StallingDTPHandler(ThrottledDTPHandler):
            """Sends the first stall_after bytes, then nothing for a while."""

            def __init__(self, sock, cmd_channel):
                super().__init__(sock, cmd_channel)
                self._sent = 0
                self._stalled = False

            def send(self, data):
                if not self._stalled:
                    data = data[:max(1, args.stall_after - self._sent)]
                sent = super().send(data)
                self._sent += sent
                if not self._stalled and self._sent >= args.stall_after:
                    self._stalled = True

                    def wake():
                        self.add_channel(events=self.ioloop.WRITE)

                    self.del_channel()
                    self._cancel_throttler()
                    self._throttler = self.ioloop.call_later(
                        args.stall_seconds, wake, _errback=self.handle_error)
                return sent

        handler.dtp_handler = StallingDTPHandler

    import logging
    logging.basicConfig(level=logging.ERROR)
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    sys.stdout.close()
    server.serve_forever()


if __name__ == "__main__":
    main()
