// The calculator and Information windows stack as on a desktop: the one
// last pressed or focused is on top. The splash stays above both (the style
// sheet's rule). The calculator stacks with no level of its own, so that
// its menus rise above every window: only the Information window moves
// above or below it.
export function windowStacking({ calculator, information }) {
  const raise = (frame) => information.classList.toggle('front', frame === information);
  for (const frame of [calculator, information]) {
    frame.addEventListener('pointerdown', () => raise(frame), true);
    frame.addEventListener('focusin', () => raise(frame));
  }
  return { raiseInformation: () => raise(information) };
}
