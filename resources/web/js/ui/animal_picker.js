// Choosing animals by typing a tag or name: a combobox with a short list of matches. Chosen animals
// show as chips, each with a remove button. Enter picks the highlighted match, Escape closes the
// list (and only the list), Backspace in the empty field removes the last chip.
import { h, clear, uniqueId } from './dom.js';
import { searchAnimals } from '../rules/search.js';
import { animalLabel } from '../rules/tags.js';

const SUMMARISE_FROM = 6;

export class AnimalPicker {
  constructor({
    farm, multiple = false, value = [], accept = () => true, placeholder = 'Type a tag or name',
    onChange = () => {}, status = 'active',
  }) {
    Object.assign(this, { farm, multiple, accept, onChange, status, placeholder });
    this.ids = value.filter((id) => farm.animal(id));
    this.matches = [];
    this.highlight = 0;
    const listId = uniqueId('picker');
    this.input = h('input', {
      type: 'text', role: 'combobox', autocomplete: 'off', placeholder,
      'aria-autocomplete': 'list', 'aria-expanded': 'false', 'aria-controls': listId,
    });
    this.list = h('ul.picker-list', { id: listId, role: 'listbox', hidden: true });
    this.chips = h('div.chips');
    // Many chosen animals (a mob) show as one line that opens to the chips.
    this.summary = h('button.link.picker-summary',
      { type: 'button', hidden: true, 'aria-expanded': 'false', onclick: () => this.toggleChips() });
    this.showAll = false;
    this.el = h('div.picker', this.summary, this.chips, this.input, this.list);
    this.input.addEventListener('input', () => this.search());
    this.input.addEventListener('keydown', (e) => this.onKey(e));
    this.input.addEventListener('blur', () => setTimeout(() => this.closeList(), 150));
    this.renderChips();
  }

  get value() { return [...this.ids]; }

  set(ids) {
    this.ids = ids.filter((id) => this.farm.animal(id));
    this.renderChips();
    this.onChange(this.value);
  }

  add(id) {
    if (!this.multiple) this.ids = [];
    if (!this.ids.includes(id)) this.ids.push(id);
    this.input.value = '';
    this.closeList();
    this.renderChips();
    this.onChange(this.value);
  }

  remove(id) {
    this.ids = this.ids.filter((x) => x !== id);
    this.renderChips();
    this.onChange(this.value);
    this.input.focus();
  }

  toggleChips() {
    this.showAll = !this.showAll;
    this.renderChips();
  }

  // "244 animals (Ewe mob B) ▾": the count, and the group when they all share one.
  summaryText() {
    const groups = new Set(this.ids.map((id) => (this.farm.animal(id) || {}).groupId || ''));
    const group = groups.size === 1 ? this.farm.groupName([...groups][0]) : '';
    return `${this.ids.length} animals${group ? ` (${group})` : ''} ${this.showAll ? '▴' : '▾'}`;
  }

  renderChips() {
    clear(this.chips);
    const many = this.multiple && this.ids.length > SUMMARISE_FROM;
    this.summary.hidden = !many;
    this.chips.hidden = many && !this.showAll;
    if (many) {
      this.summary.textContent = this.summaryText();
      this.summary.setAttribute('aria-expanded', String(this.showAll));
    }
    if (this.chips.hidden) { this.input.placeholder = 'Add another…'; return; }
    for (const id of this.ids) {
      const label = animalLabel(this.farm.animal(id));
      this.chips.append(h('span.chip', label,
        // Out of the Tab order (Backspace in the box removes the last one), so that a form with
        // chosen animals is still a few Tabs from top to bottom.
        h('button', { type: 'button', tabIndex: -1, 'aria-label': `Remove ${label}`, onclick: () => this.remove(id) },
          '×')));
    }
    this.input.placeholder = this.ids.length && this.multiple ? 'Add another…' : this.placeholder;
  }

  search() {
    const q = this.input.value.trim();
    if (!q) { this.closeList(); return; }
    this.matches = searchAnimals(this.farm.getSearchIndex(), q, { status: this.status })
      .filter((a) => !this.ids.includes(a.id) && this.accept(a)).slice(0, 8);
    this.highlight = 0;
    this.renderList();
  }

  renderList() {
    clear(this.list);
    if (!this.matches.length) {
      this.list.append(h('li.none', 'No animal matches'));
    }
    this.matches.forEach((a, i) => {
      const li = h('li', {
        role: 'option', id: `${this.list.id}-${i}`, 'aria-selected': String(i === this.highlight),
        onmousedown: (e) => { e.preventDefault(); this.add(a.id); },
      }, animalLabel(a), h('span.muted', ` ${a.species || ''} ${a.sex && a.sex !== 'unknown' ? a.sex : ''}`));
      this.list.append(li);
    });
    this.list.hidden = false;
    this.input.setAttribute('aria-expanded', 'true');
    this.input.setAttribute('aria-activedescendant', this.matches.length ? `${this.list.id}-${this.highlight}` : '');
  }

  closeList() {
    this.list.hidden = true;
    this.input.setAttribute('aria-expanded', 'false');
    this.input.removeAttribute('aria-activedescendant');
  }

  onKey(e) {
    const open = !this.list.hidden;
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      if (!open) { this.search(); } else if (this.matches.length) {
        const step = e.key === 'ArrowDown' ? 1 : -1;
        this.highlight = (this.highlight + step + this.matches.length) % this.matches.length;
        this.renderList();
      }
      e.preventDefault();
    } else if (e.key === 'Enter' && open) {
      e.preventDefault();
      if (this.matches[this.highlight]) this.add(this.matches[this.highlight].id);
    } else if (e.key === 'Escape' && open) {
      e.preventDefault();
      e.stopPropagation();
      this.closeList();
    } else if (e.key === 'Backspace' && !this.input.value && this.ids.length) {
      this.remove(this.ids[this.ids.length - 1]);
    }
  }
}
