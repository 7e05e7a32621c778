// The menu bar, as ARIA has it: File and Edit by mouse and keyboard, F10 or
// Alt alone to reach it, Ctrl+Q to quit. Each item the program enables
// carries its rule in the page (data-enabled-when: conditions that must all
// hold), checked against the control that had the focus when a menu opened;
// the edit commands act on that control.
import { byId, hasSelection, isEditable, isShown } from './dom.js';

// `keys` is the page's key order (keys.js); `program` the program's life
// (ended, calculatorShown, isCalculatorActive, quit); `messageOpen` tells
// whether the message box is up; `showAbout` shows the About box; `paste`
// pastes the clipboard into a field.
export function menuBar({ keys, program, messageOpen, showAbout, paste }) {
  const bar = byId('Menu');
  const titles = [...bar.querySelectorAll('[aria-haspopup]')];
  let focusBeforeMenu = null;  // the control the edit commands act on
  let altAlone = false;        // Alt is down with no other key since

  const popupOf = (title) => title.nextElementSibling;
  const itemsOf = (title) => [...popupOf(title).querySelectorAll('[role="menuitem"]')];
  const isOpen = (title) => title.getAttribute('aria-expanded') === 'true';

  // The menu table's conditions (MenuCondition), on the control that had the
  // focus; a rule that names one unknown here throws. A page cannot tell
  // whether a field has an edit to undo, nor read the clipboard before a
  // paste: both hold.
  const conditions = {
    editable: isEditable,
    selection: hasSelection,
    'undo-available': () => true,
    'clipboard-text': () => true,
    'calculator-active': (target) => program.isCalculatorActive(target),
  };

  function refreshEnabledStates() {
    for (const item of bar.querySelectorAll('[data-enabled-when]')) {
      const rule = item.dataset.enabledWhen.split(' ');
      item.setAttribute('aria-disabled', String(!rule.every((name) => conditions[name](focusBeforeMenu))));
    }
  }

  function rememberFocus() {
    const active = document.activeElement;
    focusBeforeMenu = active && !bar.contains(active) ? active : null;
  }

  function openMenu(title, focusItem) {
    if (focusBeforeMenu === null) rememberFocus();
    for (const other of titles) if (other !== title) closeMenu(other);
    refreshEnabledStates();
    title.setAttribute('aria-expanded', 'true');
    popupOf(title).hidden = false;
    if (focusItem) itemsOf(title)[0]?.focus();
    else title.focus();
  }

  function closeMenu(title) {
    title.setAttribute('aria-expanded', 'false');
    popupOf(title).hidden = true;
  }

  function closeMenus(restoreFocus) {
    for (const title of titles) closeMenu(title);
    const back = focusBeforeMenu;
    focusBeforeMenu = null;
    if (restoreFocus && back && isShown(back)) back.focus();
    else if (restoreFocus && bar.contains(document.activeElement)) document.activeElement.blur();
  }

  function focusMenuBar() {
    rememberFocus();
    titles[0].focus();
  }

  function quit() {
    if (program.ended) return;
    closeMenus(false);
    program.quit();
  }

  function runCommand(item) {
    if (item.getAttribute('role') !== 'menuitem' || item.getAttribute('aria-disabled') === 'true') return undefined;
    const target = focusBeforeMenu;
    closeMenus(true);
    switch (item.id) {
      case 'FileQuit': return quit();
      case 'About': return showAbout();
      case 'EditUndo': return void document.execCommand('undo');
      case 'EditCut': return void document.execCommand('cut');
      case 'EditCopy': return void document.execCommand('copy');
      case 'EditClear': return void document.execCommand('delete');
      case 'EditPaste': return paste(target);
      default: return undefined;
    }
  }

  for (const title of titles) {
    title.addEventListener('mousedown', (event) => {
      event.preventDefault();
      if (isOpen(title)) closeMenus(true);
      else openMenu(title, false);
    });
    // The entry under the pointer lights up, unless it is disabled: then
    // none does, and the open menu itself keeps the keys.
    const popup = popupOf(title);
    popup.tabIndex = -1;
    popup.addEventListener('mousedown', (event) => event.preventDefault());
    for (const item of itemsOf(title)) {
      item.addEventListener('click', () => runCommand(item));
      item.addEventListener('mouseenter', () => {
        if (item.getAttribute('aria-disabled') === 'true') popup.focus();
        else item.focus();
      });
    }
  }
  bar.addEventListener('mouseover', (event) => {
    const title = event.target.closest('[aria-haspopup]');
    const open = titles.find(isOpen);
    if (title && open && title !== open) openMenu(title, false);
  });

  // A key aimed at a menu title or an open menu: true when it took it.
  function menuKey(event) {
    const title = titles.find((t) => t === event.target || popupOf(t).contains(event.target));
    if (title === undefined) return false;
    const inPopup = event.target !== title;
    const items = itemsOf(title);
    const index = titles.indexOf(title);
    const neighbour = (step) => titles[(index + step + titles.length) % titles.length];
    switch (event.key) {
      case 'ArrowRight':
      case 'ArrowLeft': {
        const next = neighbour(event.key === 'ArrowRight' ? 1 : -1);
        if (inPopup || isOpen(title)) openMenu(next, inPopup);
        else next.focus();
        break;
      }
      case 'ArrowDown':
      case 'ArrowUp':
        if (!inPopup) {
          openMenu(title, true);
          if (event.key === 'ArrowUp') items.at(-1)?.focus();
        } else {
          // From the menu itself (the pointer was on a disabled entry), Down
          // reaches the first entry and Up the last.
          const at = items.indexOf(event.target);
          const step = event.key === 'ArrowDown' ? 1 : -1;
          const from = at === -1 && step === -1 ? 0 : at;
          items[(from + step + items.length) % items.length].focus();
        }
        break;
      case 'Home':
      case 'End':
        if (inPopup) (event.key === 'Home' ? items[0] : items.at(-1)).focus();
        break;
      case 'Enter':
      case ' ':
        if (inPopup) runCommand(event.target);
        else openMenu(title, true);
        break;
      case 'Escape':
        if (inPopup) {
          closeMenu(title);
          title.focus();
        } else {
          closeMenus(true);
        }
        break;
      case 'Tab':
        closeMenus(true);
        break;
      default:
        return false;
    }
    return true;
  }

  // A press anywhere else closes an open menu.
  document.addEventListener('mousedown', (event) => {
    if (!bar.contains(event.target) && titles.some(isOpen)) closeMenus(false);
  }, true);

  // Keys for the whole program, wherever they are aimed: Ctrl+Q quits; F10
  // goes to the menu bar, and so does Alt pressed and let go alone, as on
  // the desktop. Then the menus' own keys.
  function programKey(event) {
    if (program.ended) return false;
    altAlone = event.key === 'Alt';
    if (event.ctrlKey && !event.altKey && !event.metaKey && event.key.toLowerCase() === 'q') {
      quit();
      return true;
    }
    if (event.key === 'F10' && !event.shiftKey && program.calculatorShown) {
      focusMenuBar();
      return true;
    }
    return false;
  }
  function altLetGo(event) {
    const alone = event.key === 'Alt' && altAlone && program.calculatorShown && !messageOpen();
    altAlone = false;
    if (!alone) return false;
    if (bar.contains(document.activeElement)) closeMenus(true);
    else focusMenuBar();
    return true;
  }
  keys.take('menu bar', {
    keydown: (event) => programKey(event) || menuKey(event),
    keyup: altLetGo,
  });
}
