inherited Form1: TForm1
  Left = -8
  Top = 70000
  Width = -40000
  Tag = 5000000000
  BorderIcons = [biSystemMenu, biHelp]
  Font.Name = 'Segoe UI'
  Caption = 'It''s '#8364' 5'#13#10'next'
  Greeting = 'Gr'#252#223'e'
  Price = #8364'9'
  Hint = ''
  Visible = False
  ShowHint = True
  PopupMenu = nil
  Scale = 1.500000000000000000
  OnClick = FormClick
  Items.Strings = (
    'one'
    'two'
    3)
  Glyph.Data = {
    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F
    FF00}
  Description = 
    'This caption is long enough to be split over more than one line ' +
    'by the writer'
  object Button1: TButton [2]
    Left = 8
    OnClick = Button1Click
  end
  inline Frame1: TFrame1
    Columns = <
      item
        Caption = 'a'
      end
      item [3]
        Caption = 'b'
      end>
    Empty = <>
    object Panel1: TPanel
      object Label1: TLabel
        FocusControl = Edit1
      end
    end
  end
  object TMenuItem
    Caption = 'x'
  end
end
