#!/usr/bin/env python3
"""Sets up one Syncthing home made by `syncthing generate` before its first start: nothing that
reaches past this machine (no discovery, relays, NAT, reports or upgrades), its own listen and GUI
addresses on the loopback, the peer it syncs with at a fixed address, and the one shared folder.

    configure_syncthing.py HOME --listen PORT --gui PORT --peer DEVICE_ID:PORT --folder PATH
    configure_syncthing.py HOME --device-id      prints this home's own device id
"""
import argparse
import sys
import xml.etree.ElementTree as ElementTree

FOLDER_ID = "orvane-farm"
OFFLINE_OPTIONS = {
    "globalAnnounceEnabled": "false",
    "localAnnounceEnabled": "false",
    "relaysEnabled": "false",
    "natEnabled": "false",
    "crashReportingEnabled": "false",
    "startBrowser": "false",
    "urAccepted": "-1",
    "autoUpgradeIntervalH": "0",
}


def set_child(parent, tag, text):
    child = parent.find(tag)
    if child is None:
        child = ElementTree.SubElement(parent, tag)
    child.text = text


def own_device_id(root):
    return root.find("device").get("id")


def peer_device(device_id, port):
    device = ElementTree.Element("device", {"id": device_id, "name": "peer", "compression": "metadata",
                                            "introducer": "false"})
    set_child(device, "address", f"tcp://127.0.0.1:{port}")
    set_child(device, "paused", "false")
    return device


def shared_folder(path, own_id, peer_id):
    # A short watcher delay and rescan interval, so that a change is offered within seconds.
    folder = ElementTree.Element("folder", {"id": FOLDER_ID, "label": "Farm", "path": path, "type": "sendreceive",
                                            "rescanIntervalS": "10", "fsWatcherEnabled": "true",
                                            "fsWatcherDelayS": "1"})
    for device_id in (own_id, peer_id):
        ElementTree.SubElement(folder, "device", {"id": device_id, "introducedBy": ""})
    set_child(folder, "markerName", ".stfolder")
    return folder


def configure(root, args):
    options = root.find("options")
    for name, value in OFFLINE_OPTIONS.items():
        set_child(options, name, value)
    for address in options.findall("listenAddress"):
        options.remove(address)
    set_child(options, "listenAddress", f"tcp://127.0.0.1:{args.listen}")
    set_child(options, "reconnectionIntervalS", "1")
    gui = root.find("gui")
    set_child(gui, "address", f"127.0.0.1:{args.gui}")
    peer_id, peer_port = args.peer.rsplit(":", 1)
    position = list(root).index(root.find("device")) + 1
    root.insert(position, peer_device(peer_id, peer_port))
    root.insert(0, shared_folder(args.folder, own_device_id(root), peer_id))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("home")
    parser.add_argument("--device-id", action="store_true")
    parser.add_argument("--api-key", action="store_true")
    parser.add_argument("--listen")
    parser.add_argument("--gui")
    parser.add_argument("--peer")
    parser.add_argument("--folder")
    args = parser.parse_args()
    path = f"{args.home}/config.xml"
    tree = ElementTree.parse(path)
    if args.device_id:
        print(own_device_id(tree.getroot()))
        return 0
    if args.api_key:
        print(tree.getroot().find("gui/apikey").text)
        return 0
    if not (args.listen and args.gui and args.peer and args.folder):
        parser.error("--listen, --gui, --peer and --folder are all needed")
    configure(tree.getroot(), args)
    tree.write(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
