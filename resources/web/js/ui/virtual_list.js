// A list that puts in the page only the rows that can be seen (plus a few either side), so a
// register of thousands of animals scrolls and filters as fast as one of fifty.
// Rows have one fixed height. Keyboard: arrows, Page Up/Down, Home/End move the active row, Enter
// opens it, Space toggles it (when `onToggle` is given).
// `table` is the whole grid: the row of column heads (`head`, when given) above the rows that scroll,
// so a screen reader reads each cell with its column's name.
import { h, clear } from './dom.js';

export class VirtualList {
  constructor({ rowHeight = 34, renderRow, onOpen, onToggle, label, overscan = 8, head = null, className = '' }) {
    Object.assign(this, { rowHeight, renderRow, onOpen, onToggle, overscan });
    this.items = [];
    this.active = 0;
    this.headRows = head ? 1 : 0;
    this.spacer = h('div.vlist-spacer');
    this.el = h('div.vlist', { role: 'rowgroup', tabIndex: 0, 'aria-label': label }, this.spacer);
    if (head) head.setAttribute('aria-rowindex', '1');
    this.table = h(`div.table${className ? '.' + className : ''}`,
      { role: 'grid', 'aria-label': label, 'aria-rowcount': String(this.headRows) },
      head ? h('div.grid-heads', { role: 'rowgroup' }, head) : null, this.el);
    this.el.addEventListener('scroll', () => this.schedule());
    this.el.addEventListener('keydown', (e) => this.onKey(e));
    this.el.addEventListener('click', (e) => this.onClick(e));
    this.el.addEventListener('focus', (e) => { if (e.target === this.el) this.focusActive(); });
    this.resizeObserver = new ResizeObserver(() => this.schedule());
    this.resizeObserver.observe(this.el);
    this.frame = 0;
  }

  setItems(items, { keepScroll = true } = {}) {
    this.items = items;
    if (!keepScroll) this.el.scrollTop = 0;
    this.active = Math.min(this.active, Math.max(0, items.length - 1));
    this.spacer.style.height = `${items.length * this.rowHeight}px`;
    this.table.setAttribute('aria-rowcount', String(items.length + this.headRows));
    this.render();
  }

  refresh() { this.render(); }

  schedule() {
    if (this.frame) return;
    this.frame = requestAnimationFrame(() => { this.frame = 0; this.render(); });
  }

  render() {
    const hadFocus = this.el.contains(document.activeElement) && document.activeElement !== this.el;
    const height = this.el.clientHeight || 600;
    const first = Math.max(0, Math.floor(this.el.scrollTop / this.rowHeight) - this.overscan);
    const last = Math.min(this.items.length, Math.ceil((this.el.scrollTop + height) / this.rowHeight) + this.overscan);
    clear(this.spacer);
    for (let i = first; i < last; i++) {
      const row = this.renderRow(this.items[i], i);
      row.classList.add('vrow');
      row.setAttribute('role', 'row');
      row.setAttribute('aria-rowindex', String(i + 1 + this.headRows));
      row.dataset.index = String(i);
      row.style.transform = `translateY(${i * this.rowHeight}px)`;
      row.style.height = `${this.rowHeight}px`;
      row.tabIndex = i === this.active ? 0 : -1;
      if (i === this.active) row.classList.add('active');
      this.spacer.append(row);
    }
    if (hadFocus) this.focusActive();
  }

  rowElement(index) {
    return this.spacer.querySelector(`[data-index="${index}"]`);
  }

  focusActive() {
    if (!this.items.length) return;
    const row = this.rowElement(this.active);
    if (row) row.focus({ preventScroll: true });
  }

  moveTo(index) {
    if (!this.items.length) return;
    this.active = Math.max(0, Math.min(this.items.length - 1, index));
    const top = this.active * this.rowHeight;
    const view = this.el.clientHeight - this.rowHeight;
    if (top < this.el.scrollTop) this.el.scrollTop = top;
    else if (top > this.el.scrollTop + view) this.el.scrollTop = top - view;
    this.render();
    this.focusActive();
  }

  onKey(e) {
    if (e.target.closest('input, select, button, a, textarea')) return;
    const page = Math.max(1, Math.floor(this.el.clientHeight / this.rowHeight) - 1);
    const moves = { ArrowDown: 1, ArrowUp: -1, PageDown: page, PageUp: -page };
    if (e.key in moves) this.moveTo(this.active + moves[e.key]);
    else if (e.key === 'Home') this.moveTo(0);
    else if (e.key === 'End') this.moveTo(this.items.length - 1);
    else if (e.key === 'Enter' && this.onOpen && this.items.length) this.onOpen(this.items[this.active]);
    else if (e.key === ' ' && this.onToggle && this.items.length) this.toggleActive();
    else return;
    e.preventDefault();
  }

  toggleActive() {
    this.onToggle(this.items[this.active]);
    this.render();
  }

  onClick(e) {
    const row = e.target.closest('.vrow');
    if (!row) return;
    const previous = this.rowElement(this.active);
    if (previous) { previous.classList.remove('active'); previous.tabIndex = -1; }
    this.active = Number(row.dataset.index);
    row.classList.add('active');
    row.tabIndex = 0;
    if (e.target.closest('input, button, a, select, label')) return;
    if (this.onOpen) this.onOpen(this.items[this.active]);
  }

  destroy() {
    this.resizeObserver.disconnect();
    if (this.frame) cancelAnimationFrame(this.frame);
  }
}
