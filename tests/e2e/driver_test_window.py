#!/usr/bin/python3
"""A small X client for the driver's tests: one window of a given title,
size and class, white with a black and a grey mark drawn on it, that
answers the window manager's ping and its close, as a real program does.
It prints what it gets, a line each, flushed at once:
  window ID          mapped, managed if it is to be, and drawn
  key NAME           a key pressed in it (the keysym's name: a, 1, Return)
  button N X Y       a button pressed in it, at X, Y inside the window
  closed             asked to close (WM_DELETE_WINDOW); then it ends with 0
  driver_test_window.py TITLE WIDTH HEIGHT [--class NAME] [--override] [--motif FUNCTIONS DECORATIONS]"""
import argparse
import os
import time

from Xlib import X, XK, Xatom, display
from Xlib.protocol import event

# Where the marks lie in the window: x, y, width, height.
BLACK_MARK = (50, 20, 30, 5)
GREY_MARK = (50, 40, 30, 5)
GREY = 0xC8C8C8  # 200 + 200 + 200: ink on a light ground, not black ink

KEY_NAMES = {getattr(XK, name): name[3:] for name in dir(XK) if name.startswith("XK_")}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("title")
    parser.add_argument("width", type=int)
    parser.add_argument("height", type=int)
    parser.add_argument("--class", dest="classname", default="driver-test")
    parser.add_argument("--override", action="store_true", help="bypass the window manager, as a menu does")
    parser.add_argument("--motif", type=lambda text: int(text, 0), nargs=2, metavar=("FUNCTIONS", "DECORATIONS"),
                        help="set Motif hints, as Wine does from a window's style")
    args = parser.parse_args()

    connection = display.Display()
    screen = connection.screen()
    root = screen.root
    window = root.create_window(
        40, 40, args.width, args.height, 0, screen.root_depth, X.InputOutput, X.CopyFromParent,
        background_pixel=screen.white_pixel, override_redirect=args.override,
        event_mask=X.ExposureMask | X.KeyPressMask | X.ButtonPressMask | X.StructureNotifyMask)
    window.set_wm_name(args.title)
    utf8 = connection.intern_atom("UTF8_STRING")
    window.change_property(connection.intern_atom("_NET_WM_NAME"), utf8, 8, args.title.encode())
    window.set_wm_class(args.classname, "DriverTest")
    window.change_property(connection.intern_atom("_NET_WM_PID"), Xatom.CARDINAL, 32, [os.getpid()])
    window.set_wm_hints(flags=1, input=1)  # takes the keyboard's focus
    window.set_wm_normal_hints(flags=16 | 32, min_width=args.width, min_height=args.height,
                               max_width=args.width, max_height=args.height)
    protocols = connection.intern_atom("WM_PROTOCOLS")
    delete, ping = connection.intern_atom("WM_DELETE_WINDOW"), connection.intern_atom("_NET_WM_PING")
    window.set_wm_protocols([delete, ping])
    if args.motif:
        hints = connection.intern_atom("_MOTIF_WM_HINTS")
        window.change_property(hints, hints, 32, [1 | 2, *args.motif, 0, 0])
    black = window.create_gc(foreground=screen.black_pixel)
    grey = window.create_gc(foreground=GREY)
    window.map()

    client_list = connection.intern_atom("_NET_CLIENT_LIST")
    mapped = drawn = told = False
    while True:
        if mapped and drawn and not told:
            # Managed once the window manager lists it: then it is found as a person sees it.
            clients = root.get_full_property(client_list, X.AnyPropertyType)
            if args.override or (clients is not None and window.id in clients.value):
                print(f"window {window.id}", flush=True)
                told = True
            elif not connection.pending_events():
                connection.flush()
                time.sleep(0.02)
                continue
        got = connection.next_event()
        if got.type == X.MapNotify:
            mapped = True
        elif got.type == X.Expose and got.count == 0:
            window.fill_rectangle(black, *BLACK_MARK)
            window.fill_rectangle(grey, *GREY_MARK)
            connection.sync()
            drawn = True
        elif got.type == X.KeyPress:
            keysym = connection.keycode_to_keysym(got.detail, 0)
            print(f"key {KEY_NAMES.get(keysym, hex(keysym))}", flush=True)
        elif got.type == X.ButtonPress:
            print(f"button {got.detail} {got.event_x} {got.event_y}", flush=True)
        elif got.type == X.ClientMessage and got.client_type == protocols:
            message = got.data[1]
            if message[0] == delete:
                print("closed", flush=True)
                return 0
            if message[0] == ping:
                # The answer goes to the root window, as the window manager asks.
                answer = event.ClientMessage(window=root, client_type=protocols, data=(32, list(message[:5])))
                root.send_event(answer, event_mask=X.SubstructureNotifyMask | X.SubstructureRedirectMask)
                connection.flush()


if __name__ == "__main__":
    raise SystemExit(main())
