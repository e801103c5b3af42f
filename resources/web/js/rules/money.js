// Prices carry the farm's currency (a setting); a sale record keeps the currency it was made in, so
// a later change of the setting does not rewrite what was paid.

export const CURRENCIES = [
  { code: 'GBP', symbol: '£', name: 'Pound sterling' },
  { code: 'EUR', symbol: '€', name: 'Euro' },
  { code: 'USD', symbol: '$', name: 'US dollar' },
  { code: 'CAD', symbol: '$', name: 'Canadian dollar' },
  { code: 'AUD', symbol: '$', name: 'Australian dollar' },
  { code: 'NZD', symbol: '$', name: 'New Zealand dollar' },
  { code: 'CHF', symbol: 'Fr', name: 'Swiss franc' },
];

export const DEFAULT_CURRENCY = 'GBP';

export function currencyOf(code) {
  return CURRENCIES.find((c) => c.code === code) || CURRENCIES[0];
}

// "£1,250.00" for a number typed as "1250"; text that is not a number is shown as typed, with
// the currency's code.
export function formatMoney(price, code = DEFAULT_CURRENCY) {
  const text = String(price ?? '').trim();
  if (!text) return '';
  const n = Number(text.replace(/[,\s£€$]/g, ''));
  const currency = currencyOf(code);
  if (!Number.isFinite(n)) return `${text} ${currency.code}`;
  return new Intl.NumberFormat('en-GB', { style: 'currency', currency: currency.code }).format(n);
}

// A price typed for the whole lot, shared across `count` animals in whole pence (cents): equal
// shares, the pence left over on the first, so the shares add up to the lot exactly. Null when
// the text is not an amount.
export function splitLotPrice(text, count) {
  const n = Number(String(text ?? '').trim().replace(/[,\s£€$]/g, ''));
  if (!Number.isFinite(n) || n < 0 || !(count > 0)) return null;
  const pence = Math.round(n * 100);
  const share = Math.floor(pence / count);
  const shares = Array.from({ length: count }, () => share);
  shares[0] += pence - share * count;
  return shares.map((p) => (p / 100).toFixed(2));
}
