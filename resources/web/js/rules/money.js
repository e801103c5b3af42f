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
