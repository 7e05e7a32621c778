// A phone's on-screen keyboard takes the lower part of the viewport: the
// field of `calculator` being typed into scrolls back into what is left of
// it.
export function keepTypingInView(calculator) {
  function keepFieldInView() {
    const field = document.activeElement;
    if (!(field instanceof HTMLInputElement) || !calculator.contains(field)) return;
    const rect = field.getBoundingClientRect();
    const visible = window.visualViewport ?? { offsetTop: 0, height: innerHeight };
    if (rect.top < visible.offsetTop || rect.bottom > visible.offsetTop + visible.height) {
      field.scrollIntoView({ block: 'nearest' });
    }
  }
  window.visualViewport?.addEventListener('resize', keepFieldInView);
  window.addEventListener('resize', keepFieldInView);
}
