#!/usr/bin/env python3
"""A sample cross-promotion catalogue on 127.0.0.1 for the menu to show.

    tools/promo/serve-sample-catalogue.py [--port 8765] [--version 1]

Serves /catalogue.json (the descriptor, its icon addresses pointing back at
this server) and /icons/N.png. The menu scene's handlers ask
http://127.0.0.1:8765/catalogue.json. Raise --version to make a running
game's next start replace its cached copy and fetch the icons again."""
import argparse
import http.server
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
APPS = [
    ("Rifleman: Night Ops", "com.korvane.nightops"),
    ("Desert Convoy", "com.korvane.desertconvoy"),
    ("Harbour Patrol", "com.korvane.harbourpatrol"),
    ("Sky Raid 1944", "com.korvane.skyraid"),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8765)
    parser.add_argument("--version", type=int, default=1)
    args = parser.parse_args()
    base = f"http://127.0.0.1:{args.port}"
    catalogue = json.dumps({"Version": args.version, "AppsList" + "-Android": [
        {"AppTitle": title, "IconUrl": f"{base}/icons/{i}.png", "Id": app_id} for i, (title, app_id) in enumerate(APPS)
    ]}, indent=1).encode()

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            if self.path == "/catalogue.json":
                body, kind = catalogue, "application/json"
            elif self.path.startswith("/icons/") and self.path[7:-4].isdigit() and self.path.endswith(".png") \
                    and int(self.path[7:-4]) < len(APPS):
                with open(os.path.join(HERE, "icons", self.path[7:]), "rb") as f:
                    body, kind = f.read(), "image/png"
            else:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print(f"sample catalogue (version {args.version}) on {base}/catalogue.json", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
