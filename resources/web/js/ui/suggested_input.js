// A text box with a few suggestions shown as buttons under it. A datalist's popup in WebKitGTK
// takes the keys typed while it opens and hands them on later, to whatever has the focus by
// then ("Sheep" saved as "Sh", its "ep" landing in the next box); buttons in the page take none.
import { h, clear, uniqueId } from './dom.js';

export class SuggestedInput {
  constructor({ name, value = '', placeholder = '', suggestions = [] }) {
    this.input = h('input', { name, value, placeholder, autocomplete: 'off', id: uniqueId('suggested') });
    this.choices = h('span.suggestions');
    this.el = h('span.suggested-input', this.input, this.choices);
    this.suggest(suggestions);
  }

  get value() { return this.input.value; }

  set value(text) { this.input.value = text; }

  labelled(labelText) {
    return h('div.field', h('label', { for: this.input.id }, labelText), this.el);
  }

  suggest(list) {
    clear(this.choices).append(...list.map((text) => h('button.link.suggestion', {
      type: 'button', tabIndex: -1,
      onclick: () => {
        this.input.value = text;
        this.input.dispatchEvent(new Event('input', { bubbles: true }));
        this.input.focus();
      },
    }, text)));
  }
}
