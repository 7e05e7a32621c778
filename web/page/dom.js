// What the page's modules share about its elements.

export const byId = (id) => document.getElementById(id);

// Shown: neither it nor a window around it is hidden.
export const isShown = (element) => !element.hidden && element.closest('[hidden]') === null;

export const isTextField = (element) => element instanceof HTMLInputElement || element instanceof HTMLTextAreaElement;

// A field that takes edits now: a shown text field that is not read-only.
export const isEditable = (element) => isTextField(element) && !element.readOnly && isShown(element);

export const hasSelection = (element) => isTextField(element) && element.selectionStart !== element.selectionEnd;

// A control's code, by which sumora.wasm names it (the order of its
// controls).
export const codeOf = (element) => Number(element.dataset.control);
