// sumora.wasm, the calculator form and engine in C++, behind typed calls.
// The page calls the form's events by control code; the form calls the
// page's view back with plain values. Texts cross as UTF-8 in the module's
// memory, which any call that allocates may grow: it is viewed afresh each
// time.
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The C library's few system calls are never made by the calculator; each
// answers "not supported" (52) should one be.
const system = new Proxy({}, { get: () => () => 52 });

export class Sumora {
  #exports = null;

  // Loads the module from `url` (served as application/wasm) with `view`
  // as the page's side: text(code), setText(code, text), setVisible(code,
  // visible), setValue(code, selected), setFocus(code), showMessage(text),
  // beep(), announce(summary, description), setAccessibleName(code, name).
  async load(url, view) {
    const bytes = () => this.#bytes();
    const textAt = (pointer, length) => decoder.decode(bytes().subarray(pointer, pointer + length));
    const page = {
      // At most `capacity` bytes of the text; its whole length, so that the
      // module can ask again with room for a longer one.
      text(code, buffer, capacity) {
        const encoded = encoder.encode(view.text(code));
        bytes().set(encoded.subarray(0, Math.min(capacity, encoded.length)), buffer);
        return encoded.length;
      },
      setText: (code, pointer, length) => view.setText(code, textAt(pointer, length)),
      setVisible: (code, visible) => view.setVisible(code, visible !== 0),
      setValue: (code, selected) => view.setValue(code, selected !== 0),
      setFocus: (code) => view.setFocus(code),
      showMessage: (pointer, length) => view.showMessage(textAt(pointer, length)),
      beep: () => view.beep(),
      announce: (summary, summaryLength, description, descriptionLength) =>
        view.announce(textAt(summary, summaryLength), textAt(description, descriptionLength)),
      setAccessibleName: (code, pointer, length) => view.setAccessibleName(code, textAt(pointer, length)),
    };
    const { instance } = await WebAssembly.instantiateStreaming(fetch(url),
      { sumora: page, wasi_snapshot_preview1: system });
    this.#exports = instance.exports;
    this.#exports._initialize();
  }

  // The calculator window is made.
  open() { this.#exports.sumora_open(); }

  // A push button or radio button was used.
  action(code) { this.#exports.sumora_action(code); }

  // A key's text for the field's filter, before the field takes it: true
  // when it is refused (the form has beeped).
  keyDown(code, text) {
    const encoded = encoder.encode(text);
    const buffer = this.#exports.sumora_key_buffer(encoded.length);  // may grow the memory
    this.#bytes().set(encoded, buffer);
    return this.#exports.sumora_key_down(code) !== 0;
  }

  // The field's text changed, by the user or the program.
  textChanged(code) { this.#exports.sumora_text_change(code); }

  #bytes() { return new Uint8Array(this.#exports.memory.buffer); }
}
