// A window that moves by its title bar, as a window does, by mouse, pen or
// finger. However far it is dragged, 40 pixels of its title bar beside the
// close button stay in the viewport, where it can be taken again, and the
// bar stays between the viewport's top and bottom.
const KEPT_IN_VIEW = 40;

// `frame` moves by `titleBar`, except by its `closeButton`; `activate` makes
// it the active window as it is taken.
export function movableByTitleBar(frame, { titleBar, closeButton, activate }) {
  function moveBy(dx, dy, from = frame.getBoundingClientRect()) {
    // The part of the bar the window is taken by, and the bar's foot,
    // measured from the window's edges.
    const now = frame.getBoundingClientRect();
    const bar = titleBar.getBoundingClientRect();
    const gripStart = bar.left - now.left;
    const gripEnd = closeButton.getBoundingClientRect().left - now.left;
    const barFoot = bar.bottom - now.top;
    const keep = Math.min(KEPT_IN_VIEW, innerWidth);
    const left = Math.min(Math.max(from.left + dx, keep - gripEnd), innerWidth - keep - gripStart);
    const top = Math.min(Math.max(from.top + dy, 0), Math.max(innerHeight - barFoot, 0));
    if (left === now.left && top === now.top) return;  // the style sheet's place stands while it will do
    frame.style.left = `${frame.offsetLeft + left - now.left}px`;
    frame.style.top = `${frame.offsetTop + top - now.top}px`;
  }

  titleBar.addEventListener('pointerdown', (event) => {
    if (closeButton.contains(event.target)) return;
    activate();
    const from = { x: event.clientX, y: event.clientY, rect: frame.getBoundingClientRect() };
    titleBar.setPointerCapture(event.pointerId);
    const move = (moved) => moveBy(moved.clientX - from.x, moved.clientY - from.y, from.rect);
    const stop = () => {
      titleBar.removeEventListener('pointermove', move);
      titleBar.removeEventListener('pointerup', stop);
      titleBar.removeEventListener('pointercancel', stop);
    };
    titleBar.addEventListener('pointermove', move);
    titleBar.addEventListener('pointerup', stop);
    titleBar.addEventListener('pointercancel', stop);
  });
  // A mouse's press on the bar selects nothing and leaves the focus where
  // `activate` put it (it still closes an open menu, as any press elsewhere
  // does).
  titleBar.addEventListener('mousedown', (event) => {
    if (event.target !== closeButton) event.preventDefault();
  });
  // A viewport that shrinks (a turned phone, a zoom) keeps the title bar
  // in reach too.
  window.addEventListener('resize', () => {
    if (!frame.hidden) moveBy(0, 0);
  });
}
