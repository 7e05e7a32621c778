// The one way a key comes into the page. A single listener on the window,
// in the capture phase, hears every keydown before any element does and
// offers it to the page's parts in this order; the first part that takes
// it ends its way, and its default (typing, scrolling, a click) is
// cancelled:
//
//   splash               while the splash is shown, any key only dismisses
//                        it, as a key on the desktop's splash does. Ctrl+Q
//                        still ends the program: its Ctrl, pressed first,
//                        dismisses the splash, and the Q comes next.
//   menu bar             from anywhere: Ctrl+Q quits and F10 goes to the
//                        menu bar; every other key is watched, so that Alt
//                        pressed and let go alone goes there too. Aimed at a
//                        menu title or an open menu: the menus' keys.
//   message box          aimed at the box: Return closes it.
//   calculator controls  aimed at a test's radio button: Space and the
//                        arrows; at the "?" picture: Return and Space.
//   result field         aimed at the read-only result: a character meets
//                        its filter (a refused one beeps) and goes on.
//   calculator Return    aimed anywhere in the calculator window but at a
//                        push button, which takes it itself: Calculate.
//
// The order matters where two parts could hear the same key: the splash
// hides everything behind it, and the watch for Alt alone must see every
// key that reaches the program (an Enter that closes the message box, a
// Space on a radio button) to know that Alt did not go alone. The other
// parts each take only keys aimed at their own elements.
//
// A keyup goes the same way, to the parts that listen for one: only the
// menu bar does, for Alt. Text that arrives as text rather than as keys
// (beforeinput, input-method compositions, paste and drop) is not a key:
// it goes to the field it is aimed at, through text-entry.js.
const ORDER = ['splash', 'menu bar', 'message box', 'calculator controls', 'result field', 'calculator Return'];

export function keyOrder(target = window) {
  const parts = new Map(ORDER.map((name) => [name, null]));

  function dispatch(type, event) {
    for (const handlers of parts.values()) {
      if (handlers?.[type]?.(event) === true) {
        event.preventDefault();
        return;
      }
    }
  }
  target.addEventListener('keydown', (event) => dispatch('keydown', event), true);
  target.addEventListener('keyup', (event) => dispatch('keyup', event), true);

  return {
    // The part named `name` hears keys through `handlers.keydown` and
    // `handlers.keyup`, each given the event and true when it took the key.
    take(name, handlers) {
      if (!parts.has(name)) throw new Error(`no part '${name}' in the key order`);
      if (parts.get(name) !== null) throw new Error(`the part '${name}' takes keys already`);
      parts.set(name, handlers);  // keeps its place in the order
    },
  };
}
